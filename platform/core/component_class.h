#pragma once
// The class of a component as the world knows it: one record per concrete
// class met, holding its live components (the world's index by type) and the
// answers to "is it a T?" already asked. The language answers each question
// once per class, so that GetComponent<T> and the look-ups by type need no
// dynamic_cast on every call.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace zb {

class Component;

namespace detail {
// A small number for each type asked about, counted from 0 in the order the
// types are first asked about; a property of the program, not of a world.
uint32_t NextTypeQuery();
template <class T> uint32_t TypeQuery() {
    static const uint32_t query = NextTypeQuery();
    return query;
}
} // namespace detail

class ComponentClass {
public:
    explicit ComponentClass(const std::type_info& info) : info_(&info) {}
    ComponentClass(const ComponentClass&) = delete;
    ComponentClass& operator=(const ComponentClass&) = delete;

    const std::type_info& info() const { return *info_; }
    // Whether components of this class are Ts; `sample` is any one of them.
    template <class T> bool Is(const Component& sample) const {
        const uint32_t q = detail::TypeQuery<T>();
        if (q < answers_.size() && answers_[q] != kUnknown) return answers_[q] == kYes;
        return Learn(q, dynamic_cast<const T*>(&sample) != nullptr);
    }

    // Attached components of this class that are not yet freed (removed
    // ones included until the end of their frame), in no particular order.
    std::vector<Component*> members;

private:
    static constexpr int8_t kUnknown = -1, kNo = 0, kYes = 1;
    bool Learn(uint32_t query, bool yes) const;

    const std::type_info* info_;
    mutable std::vector<int8_t> answers_;
};

} // namespace zb
