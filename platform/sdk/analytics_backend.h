#pragma once
// The analytics service the game reports to: named custom events with a
// string-keyed dictionary, a flush request and a read-only start-with-the-app
// setting.
#include <string>
#include <utility>
#include <vector>

namespace zb {

using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void CustomEvent(const std::string& name, const AnalyticsParams& params) = 0;
    virtual void Flush() = 0;
    virtual bool initializeOnStartup() const = 0;
    // Forgets every event kept so far (a parent deleting the game's data);
    // false, with the reason, when they stay.
    virtual bool Erase(std::string& error) = 0;
};

// Keeps events in memory; tests read them.
class MemoryAnalytics : public AnalyticsBackend {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
        bool flushed = false;
    };
    void CustomEvent(const std::string& name, const AnalyticsParams& params) override {
        events.push_back({name, params, false});
    }
    void Flush() override {
        for (auto& e : events)
            e.flushed = true;
        ++flushes;
    }
    bool initializeOnStartup() const override { return startsWithApp; }
    bool Erase(std::string&) override {
        events.clear();
        return true;
    }

    std::vector<Event> events;
    int flushes = 0;
    bool startsWithApp = true;
};

} // namespace zb
