#pragma once
// The built-in local ad network: behaves like a real ad SDK's test mode.
#include "platform/sdk/ads_sdk.h"

#include <memory>
#include <string>

namespace zb {

struct LocalAdSettings {
    double fillRate = 1.0;     // share of loads that succeed
    double latency = 0.5;      // seconds (unscaled) before a load completes or fails
    std::string failMessage = "No fill";
    bool online = true;
};

// Reads "key=value,key=value" (fill, latency, message) over `settings`.
bool ParseLocalAdSettings(const std::string& text, LocalAdSettings& settings, std::string* error);
std::unique_ptr<AdsSdk> MakeLocalAdNetwork(const LocalAdSettings& settings);

} // namespace zb
