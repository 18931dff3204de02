/*
 * Finds the folders holding the game's content. DefaultContentSearch gathers the candidates from
 * the environment, the build and the program's own location; FindContent tries them in order and
 * takes the first in which ContentProblem finds nothing wrong. A content folder named in the
 * environment is final: if it fails, nothing else is tried. Otherwise the packed folder comes
 * first, then the installed one, then the build tree's marker. The reasons for rejection are
 * collected for the error message.
 */
#include "platform/services/content_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#ifndef ZB_INSTALL_RELATIVE_CONTENT
#define ZB_INSTALL_RELATIVE_CONTENT "../share/zunderbay"
#endif

namespace fs = std::filesystem;

namespace zb {

namespace {

// An unset variable and an empty one look the same to the search: not given.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string RunningProgram(const char* argv0) {
    std::error_code ec;
    // The real file, even when started through a symbolic link in PATH.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self.string();
    std::string arg = argv0 ? argv0 : "";
    // A bare name was found through PATH, so resolving it against the current folder could name
    // the wrong file. Empty means unknown.
    if (arg.find('/') == std::string::npos) return {};
    fs::path p = fs::weakly_canonical(fs::absolute(arg, ec), ec);
    return ec ? std::string() : p.string();
}

// One clip directly in the folder is enough; subfolders are not searched, and ".WAV" does not
// count. A folder that cannot be opened gives false.
bool HasClips(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string ext = entry.path().extension().string();
        if ((ext == ".wav" || ext == ".ogg") && entry.is_regular_file(ec)) return true;
    }
    return false;
}

// The build tree's marker, or false with `why` set.
bool ReadMarker(const fs::path& file, ContentPaths& out, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        why = "no such file";
        return false;
    }
    std::ifstream in(file);
    // Parsing without exceptions turns bad text into a discarded value, which has to be ruled out
    // before the fields are read.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("content") || !j["content"].is_string() ||
        !j.contains("sounds") || !j["sounds"].is_string()) {
        why = "not a JSON object with the strings \"content\" and \"sounds\"";
        return false;
    }
    // `out` is first written here, after both required strings are checked, so a rejected marker
    // leaves it untouched.
    out.root = j["content"].get<std::string>();
    out.sounds = j["sounds"].get<std::string>();
    if (j.contains("locale") && j["locale"].is_string())
        out.locale = j["locale"].get<std::string>();
    return true;
}

} // namespace

ContentSearch DefaultContentSearch(const char* argv0) {
    ContentSearch s;
    s.contentEnv = Env("ZB_CONTENT_DIR");
    s.soundsEnv = Env("ZB_SOUNDS_DIR");
    s.localeEnv = Env("ZB_LOCALE_DIR");
#ifdef ZB_PACKED_CONTENT_DIR
    s.packedRoot = ZB_PACKED_CONTENT_DIR;
#endif
    s.executable = RunningProgram(argv0);
    s.installRelative = ZB_INSTALL_RELATIVE_CONTENT;
    return s;
}

// Names the first thing missing, or returns an empty string when the paths are usable. The sounds
// are checked apart from the root because they may lie elsewhere.
std::string ContentProblem(const ContentPaths& p) {
    std::error_code ec;
    if (!fs::is_directory(p.root, ec)) return p.root + ": no such folder";
    if (!fs::is_regular_file(p.scenes() + "/main_menu.json", ec))
        return p.root + ": no scenes/main_menu.json";
    if (!fs::is_directory(p.sprites(), ec)) return p.root + ": no sprites/ folder";
    if (!HasClips(p.sounds)) return p.sounds + ": no sound clips (.wav, .ogg)";
    return {};
}

bool FindContent(const ContentSearch& s, ContentPaths& out, std::string& error) {
    std::vector<std::string> looked;
    // The environment wins over a folder given by the marker, which wins over the default below
    // the root. For root "/opt/game" the clips are in "/opt/game/sounds" unless ZB_SOUNDS_DIR says
    // otherwise.
    auto withSounds = [&s](ContentPaths p) {
        if (p.sounds.empty()) p.sounds = p.root + "/sounds";
        if (!s.soundsEnv.empty()) p.sounds = s.soundsEnv;
        // Catalogues are not required: without them every text is English.
        if (p.locale.empty()) p.locale = p.root + "/locale";
        if (!s.localeEnv.empty()) p.locale = s.localeEnv;
        return p;
    };
    auto accept = [&](ContentPaths p) {
        p = withSounds(std::move(p));
        std::string problem = ContentProblem(p);
        if (problem.empty()) {
            out = std::move(p);
            return true;
        }
        looked.push_back(problem);
        return false;
    };
    auto fail = [&](const std::string& advice) {
        error = "no game content found (";
        for (size_t i = 0; i < looked.size(); ++i)
            error += (i ? "; " : "") + looked[i];
        error += "). " + advice;
        return false;
    };

    if (!s.contentEnv.empty()) {
        if (accept({s.contentEnv, "", ""})) return true;
        return fail("ZB_CONTENT_DIR must name a folder with scenes/ and sprites/ "
                    "(and ZB_SOUNDS_DIR one with the built clips, if they are elsewhere).");
    }
    if (!s.packedRoot.empty() && accept({s.packedRoot, "", ""})) return true;
    if (!s.executable.empty()) {
        const fs::path dir = fs::path(s.executable).parent_path();
        if (!s.installRelative.empty()) {
            // Resolved as text, without following links: "/usr/bin" with "../share/game" gives
            // "/usr/share/game".
            fs::path installed = (dir / s.installRelative).lexically_normal();
            std::string root = installed.string();
            // Normalising keeps a trailing slash, which would double when subfolders are appended.
            // The length test spares "/" itself.
            if (root.size() > 1 && root.back() == '/') root.pop_back();
            if (accept({root, "", ""})) return true;
        }
        ContentPaths built;
        std::string why;
        const fs::path marker = dir / kBuildTreeMarker;
        if (ReadMarker(marker, built, why)) {
            if (accept(built)) return true;
        } else {
            looked.push_back(marker.string() + ": " + why);
        }
    } else {
        looked.push_back("the program's own location is unknown");
    }
    return fail("Reinstall the game, or set ZB_CONTENT_DIR to a folder with scenes/ and "
                "sprites/.");
}

} // namespace zb
