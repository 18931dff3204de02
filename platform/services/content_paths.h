#pragma once
// Where the game's content is at run time: scenes and sprites under one root,
// the synthesised sound clips in a folder of their own (in an install, the
// root's sounds/). Nothing here is a path of the machine that built the game,
// so one binary runs from its build tree, from an install and from an install
// moved elsewhere.
//
// The search, first match wins:
//  1. the environment: ZB_CONTENT_DIR names the root, ZB_SOUNDS_DIR the clips
//     (default: the root's sounds/) and ZB_LOCALE_DIR the catalogues
//     (default: the root's locale/), for development;
//  2. a packed root compiled in by a build that packs its content into a
//     virtual file system (the browser build sets ZB_PACKED_CONTENT_DIR);
//  3. the install: the data folder relative to the executable's folder, as
//     laid out by `cmake --install` (bin/../share/zunderbay by default);
//  4. the build tree: a marker file next to the executable, written by the
//     build, that names the source content and the built sounds.
#include <string>
#include <vector>

namespace zb {

struct ContentPaths {
    std::string root;   // holds scenes/, sprites/ and icons/
    std::string sounds; // the clips (.wav, .ogg)
    std::string locale; // the compiled message catalogues (in an install, the root's locale/)

    std::string scenes() const { return root + "/scenes"; }
    std::string sprites() const { return root + "/sprites"; }
    std::string icon() const { return root + "/icons/zunderbay.svg"; }
};

// The marker the build writes next to the game binary: JSON with the keys
// "content" and "sounds" (and "locale", the built catalogues). Never installed.
inline constexpr const char* kBuildTreeMarker = "zunderbay-build-tree.json";

// What the search looks at; `DefaultContentSearch` fills it for this process.
struct ContentSearch {
    std::string contentEnv;      // ZB_CONTENT_DIR, empty when unset
    std::string soundsEnv;       // ZB_SOUNDS_DIR, empty when unset
    std::string packedRoot;      // empty unless the build packs its content
    std::string executable;      // absolute path of the running program, or empty
    std::string installRelative; // from the executable's folder to the installed root
    std::string localeEnv;       // ZB_LOCALE_DIR, empty when unset
};

ContentSearch DefaultContentSearch(const char* argv0);

// Fills `out` with the first usable candidate. A candidate named by the
// environment must be usable, or the search fails (a typo in a development
// setting is not silently replaced by an install). On failure `error` says
// where it looked and how to fix it.
bool FindContent(const ContentSearch& search, ContentPaths& out, std::string& error);

// Why `paths` cannot be used (a folder or the first scene missing, no clips),
// or empty when it can.
std::string ContentProblem(const ContentPaths& paths);

} // namespace zb
