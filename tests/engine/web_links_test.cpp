// Links out from the browser build: store-app addresses become the store's
// web page, web addresses pass, and nothing else is ever opened.
#include "platform/backends/web/web_links.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserAddress, StoreAppLinksBecomeTheStoresWebPageAndOnlyWebAddressesPass) {
    const std::string page =
        "https://play.google.com/store/apps/details?id=com.Pebblecrest.zunderbay";
    struct Case {
        const char* url;
        const char* host;
        std::string expected;
    };
    for (const Case& c : {
             Case{"market://details?id=com.Pebblecrest.zunderbay", "play.google.com", page},
             Case{"market://details?id=com.Pebblecrest.zunderbay", "store.test:8080",
                  "https://store.test:8080/store/apps/details?id=com.Pebblecrest.zunderbay"},
             // A host that is not a plain host name cannot move the link.
             Case{"market://details?id=com.Pebblecrest.zunderbay", "evil.test/x?", page},
             Case{"market://details?id=com.Pebblecrest.zunderbay", "", page},
             Case{"market://details?id=com.Pebblecrest.zunderbay", "host:", page},
             // Queries that could carry another address or a fragment.
             Case{"market://details?id=a#b", "play.google.com", ""},
             Case{"market://details?id=x&url=https://evil.test", "play.google.com", ""},
             Case{"market://details?", "play.google.com", ""},
             Case{"market://search?q=dentist", "play.google.com", ""},
             Case{"https://example.test/privacy", "play.google.com",
                  "https://example.test/privacy"},
             Case{"http://example.test/", "play.google.com", "http://example.test/"},
             Case{"https://", "play.google.com", ""},
             Case{"javascript:alert(1)", "play.google.com", ""},
             Case{"file:///etc/passwd", "play.google.com", ""},
         })
        EXPECT_EQ(zb::web::BrowserAddress(c.url, c.host), c.expected)
            << c.url << " on host '" << c.host << "'";
}

} // namespace
