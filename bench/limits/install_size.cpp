// What an installation carries: the game's binary stripped of its symbols,
// its content (scenes and sprites) and its sounds, in bytes (1 MB = 10^6).
#include "limits.h"

#include <filesystem>
#include <unistd.h>

namespace zblimits {

namespace {

namespace fs = std::filesystem;

// Adds up the bytes of the regular files at any depth under `dir` whose extension is in the list.
// Extensions are compared with their dot and by case, so ".SVG" would not count as ".svg". A
// folder that cannot be opened adds 0, since `ec` takes the error.
uintmax_t FilesUnder(const fs::path& dir, const std::vector<std::string>& extensions) {
    uintmax_t total = 0;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        for (const std::string& want : extensions)
            if (ext == want) total += e.file_size();
    }
    return total;
}

std::string MB(uintmax_t bytes) {
    return Fixed(static_cast<double>(bytes) / 1e6, 2) + " MB";
}

} // namespace

Result InstallSize(Context& ctx) {
    Result r;
    r.goal = "<= 3 MB";
    r.reference = "-";
    // Strip writes its result to a copy in the work folder, so the built binary keeps its symbols.
    const std::string stripped = ctx.Folder("size") + "/zunderbay";
    Command strip;
    strip.args = {"strip", "--strip-all", "-o", stripped, GameBinary()};
    Run s = ctx.Start(strip);
    // The status is also -1 when strip was killed or never started.
    if (s.status != 0) {
        r.skipped = true;
        r.notes.push_back("strip failed: " + s.output.substr(0, 300));
        return r;
    }
    const uintmax_t binary = fs::file_size(stripped);
    const uintmax_t scenes = FilesUnder(fs::path(ContentDir()) / "scenes", {".json"});
    const uintmax_t sprites = FilesUnder(fs::path(ContentDir()) / "sprites", {".svg", ".png"});
    // The music is a part of `sounds`, kept apart for the note only; adding it to the total would
    // count it twice.
    uintmax_t sounds = 0, musicBytes = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(SoundsDir(), ec)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".wav" && ext != ".ogg")) continue;
        sounds += e.file_size();
        if (e.path().stem().string().find("music") != std::string::npos)
            musicBytes += e.file_size();
    }
    const uintmax_t total = binary + scenes + sprites + sounds;
    r.measured = MB(total);
    // Compares bytes, not the rounded text: 3,004,000 bytes print as 3.00 MB and still miss the
    // goal.
    r.met = total <= 3000000;
    r.notes.push_back("binary " + MB(binary) + ", scenes " + MB(scenes) + ", sprites " +
                      MB(sprites) + ", sounds " + MB(sounds) + " (music " + MB(musicBytes) + ")");
    return r;
}

} // namespace zblimits
