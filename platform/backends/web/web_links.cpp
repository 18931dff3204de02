/*
 * Decides which address, if any, a link opens in the browser. BrowserAddress turns the market form
 * into an https store page and passes web addresses through if IsOpenableUrl accepts them; host
 * and query are checked against allowed characters before being joined.
 */
#include "platform/backends/web/web_links.h"

#include "platform/services/application.h"

namespace zb::web {

namespace {

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Letters, digits, dots and dashes, with an optional port.
bool IsPlainHost(const std::string& host) {
    if (host.empty() || !IsAlnum(host.front())) return false;
    const size_t colon = host.find(':');
    for (size_t i = 0; i < host.size(); ++i) {
        const char c = host[i];
        // Without a colon, npos makes i < colon hold throughout. After a colon only digits pass,
        // so "a.b:80" is accepted and "a:8:0" stops at its second colon.
        const bool ok =
            i < colon ? IsAlnum(c) || c == '.' || c == '-' : i == colon || (c >= '0' && c <= '9');
        if (!ok) return false;
    }
    // A colon needs at least one digit after it: "host:" is refused.
    return colon == std::string::npos || colon + 1 < host.size();
}

// A query of names and values only: nothing that could end it early or
// start a fragment.
bool IsPlainQuery(const std::string& query) {
    if (query.empty()) return false;
    for (char c : query)
        if (!IsAlnum(c) && c != '.' && c != '_' && c != '-' && c != '=' && c != '&' && c != '%')
            return false;
    return true;
}

} // namespace

std::string BrowserAddress(const std::string& url, const std::string& storeHost) {
    static const std::string kMarket = "market://details?";
    if (url.rfind(kMarket, 0) == 0) {
        const std::string query = url.substr(kMarket.size());
        if (!IsPlainQuery(query)) return {};
        const std::string host = IsPlainHost(storeHost) ? storeHost : kDefaultStoreHost;
        return "https://" + host + "/store/apps/details?" + query;
    }
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0)
        return IsOpenableUrl(url) ? url : std::string();
    return {};
}

} // namespace zb::web
