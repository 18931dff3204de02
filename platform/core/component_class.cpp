/*
 * Numbers each type asked about and keeps a class's answers in a table grown on demand, its gaps
 * marked unknown.
 */
#include "platform/core/component_class.h"

#include <atomic>

namespace zb {

uint32_t detail::NextTypeQuery() {
    static std::atomic<uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool ComponentClass::Learn(uint32_t query, bool yes) const {
    if (query >= answers_.size()) answers_.resize(query + 1, kUnknown);
    answers_[query] = yes ? kYes : kNo;
    return yes;
}

} // namespace zb
