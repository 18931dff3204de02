#include "platform/backends/web/web_page.h"

#include "platform/backends/web/web_links.h"
#include "platform/core/world.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/settings.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, zb_open_in_new_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});

// The hook is looked up at each call; without one in Module, nothing happens.
EM_JS(void, zb_save_storage, (), {
    if (Module["zbSaveStorage"]) Module["zbSaveStorage"]();
});

EM_JS(void, zb_keep_file, (const char* path), {
    if (Module["zbKeepFile"]) Module["zbKeepFile"](UTF8ToString(path));
});
// clang-format on

} // namespace

namespace zb::web {

void SaveStorage() {
    zb_save_storage();
}

void KeepFile(const std::string& path) {
    zb_keep_file(path.c_str());
}

void OpenInNewTab(const std::string& url) {
    zb_open_in_new_tab(url.c_str());
}

void ConnectPage(World& world) {
    const std::string host = world.settings().GetString("storeHost", kDefaultStoreHost);
    // The page cannot learn more than that the tab was asked for.
    world.app().opener = [host, &world](const std::string& url, Application::Outcome done) {
        const std::string address = BrowserAddress(url, host);
        if (address.empty()) {
            world.log().Error("cannot open " + url + " in a browser");
            return false;
        }
        OpenInNewTab(address);
        if (done) done(true);
        return true;
    };
    // Called once the file is written (the trace hook is told after the
    // write too).
    Prefs& prefs = world.prefs();
    prefs.onChange = [traced = prefs.onChange, path = prefs.path()](const std::string& key,
                                                                    int value) {
        if (traced) traced(key, value);
        if (!path.empty()) KeepFile(path);
        SaveStorage();
    };
    // Anything written while the first scene loaded.
    if (!prefs.path().empty()) KeepFile(prefs.path());
    SaveStorage();
}

} // namespace zb::web
