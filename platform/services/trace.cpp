/*
 * Writes the trace through one C file handle: without an open file Emit and Flush do nothing, and
 * each record carries the clock last given to SetClock.
 */
#include "platform/services/trace.h"

#include <cmath>

namespace zb {

Trace::~Trace() {
    if (file_) std::fclose(file_);
}

bool Trace::Open(const std::string& path, std::string* error) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_ && error) *error = "cannot write trace file " + path;
    return file_ != nullptr;
}

void Trace::Emit(const char* kind, const nlohmann::ordered_json& fields) {
    if (!file_) return;
    nlohmann::ordered_json line;
    line["frame"] = frame_;
    // Rounded to the microsecond so that equal runs print equal text.
    line["t"] = std::round(seconds_ * 1e6) / 1e6;
    line["kind"] = kind;
    // A field named like one of the three above replaces its value in place.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        line[it.key()] = it.value();
    // Invalid UTF-8 is replaced instead of making dump throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
}

bool Trace::Flush() {
    if (!file_) return true;
    // The stream's error flag is sticky, so an earlier failed write still shows here.
    return std::fflush(file_) == 0 && !std::ferror(file_);
}

} // namespace zb
