#pragma once
// The game inside a web page (the browser build only): links open in a new
// tab, and the data folder, kept in the browser's storage (IndexedDB), is
// written back after every preference change, the preference file itself
// at once into localStorage as well. The page's script
// (web_pre.js) mounts that storage and reads it in before the game starts,
// and writes it back when the page is hidden.
#include <string>

namespace zb {
class World;
}

namespace zb::web {

// Connects a run's world to the page: its opener and its preferences.
void ConnectPage(World& world);
// Starts writing the data folder back to the browser's storage. Writes
// asked for while one is under way are done after it, as one.
void SaveStorage();
// Copies a file of the data folder into the page's synchronous storage at
// once: a tab closed right after still has it at the next start.
void KeepFile(const std::string& path);
// Opens `url` (after BrowserAddress) in a new tab that gets no handle on
// this page.
void OpenInNewTab(const std::string& url);

} // namespace zb::web
