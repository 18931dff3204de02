/*
 * Builds the https link to the app's store page from a host setting, which is checked character by
 * character before it goes into the link.
 */
#include "menus/store_page.h"

#include "platform/core/world.h"
#include "platform/services/settings.h"

namespace {

constexpr const char* kDefaultHost = "play.google.com";
constexpr const char* kPackage = "com.Pebblecrest.zunderbay";

bool IsPlainHost(const std::string& host) {
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.front() == ':')
        return false;
    bool port = false;
    for (char c : host) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // After the one allowed colon, just digits pass: "localhost:8080" is accepted, while
        // "a:80:90" and "a:8b" are refused.
        if (c == ':') {
            if (port) return false;
            port = true;
        } else if (port ? !(c >= '0' && c <= '9') : !(alnum || c == '.' || c == '-')) {
            return false;
        }
    }
    // A colon at the end, as in "host:", would leave the port empty.
    return host.back() != ':';
}

} // namespace

std::string StorePageUrl(zb::World& world) {
    std::string host = world.settings().GetString("storeHost", kDefaultHost);
    if (!IsPlainHost(host)) host = kDefaultHost;
    return "https://" + host + "/store/apps/details?id=" + kPackage;
}
