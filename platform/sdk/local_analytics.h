#pragma once
// The built-in analytics back end: each event is appended as one JSON line
// (event name, its parameters, a timestamp) to a file, flushed on request. A
// file that cannot be written (or is not a plain file, or has grown past
// kMaxFileBytes) is reported once through `onError` and the game goes on
// without analytics.
#include "platform/sdk/analytics_backend.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace zb {

class LocalAnalytics : public AnalyticsBackend {
public:
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
    LocalAnalytics(std::string path, bool startsWithApp,
                   std::function<void(const std::string&)> onError);
    ~LocalAnalytics() override;
    // Owns its open file.
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;
    void CustomEvent(const std::string& name, const AnalyticsParams& params) override;
    void Flush() override;
    bool initializeOnStartup() const override { return startsWithApp_; }
    // Closes the file and removes it; the next event starts a new one.
    bool Erase(std::string& error) override;
    // Seconds since the epoch written with each event; replaceable so that
    // headless runs stay repeatable.
    std::function<double()> clock;

private:
    void Fail(const std::string& what);
    std::string path_;
    bool startsWithApp_;
    std::function<void(const std::string&)> onError_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

} // namespace zb
