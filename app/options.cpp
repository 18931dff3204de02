/*
 * Turns the command line into an Options record and supplies the help text. ParseOptions walks the
 * arguments once, left to right: each value goes through strict number, size, language or
 * ad-settings checks, and the first bad argument ends the walk with a message in
 * ParseResult::error. Rules that involve two options wait until the walk is over, so the order of
 * options doesn't matter to them, and the checks on named files, which look at the disk, come
 * last. A filled error means the options may be only partly set and must not be used. The patient
 * number is checked here only as a number, since the content has not been found yet.
 */
#include "app/options.h"

#include "app/session.h"
#include "menus/languages.h"

#include "platform/sdk/local_ads.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sys/stat.h>

namespace app {

namespace {

// Only plain decimal digits: strtoll alone would also take a leading space,
// a sign or (with base 0) hexadecimal, none of which the help documents.
bool AllDigits(const std::string& s) {
    // The loop below would pass an empty string, having found no bad character in it, so that case
    // is refused first.
    if (s.empty()) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Reads a whole number from min to max, both included. `out` is written only on success, so a
// caller's earlier value survives a refusal.
bool ParseInt(const std::string& s, long long min, long long max, long long& out) {
    if (!AllDigits(s)) return false;
    // strtoll sets errno on overflow but never clears it, so a value left by an earlier call would
    // make a good number look out of range. Without the errno test, a number too long for 64 bits
    // would come back as the largest long long and pass wherever max is INT64_MAX.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

// Seconds as decimal digits with an optional fraction ("2", "2.5", ".5"):
// strtod alone would take a leading space, hexadecimal, exponents and "inf".
bool ParseSeconds(const std::string& s, double& out) {
    // The text is split at the first dot and each side checked by itself: "2.5" gives "2" and "5",
    // ".5" gives "" and "5", "2." gives "2" and "". With no dot, substr(0, npos) is the whole
    // text. "1.2.3" fails because its fraction "2.3" still holds a dot.
    const size_t dot = s.find('.');
    const std::string whole = s.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : s.substr(dot + 1);
    // A lone "." leaves both sides empty, as does an empty text. One empty side is allowed, which
    // is why AllDigits is asked below only about sides that have something in them.
    if (whole.empty() && fraction.empty()) return false;
    if ((!whole.empty() && !AllDigits(whole)) || (!fraction.empty() && !AllDigits(fraction)))
        return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The digits are known to be good by now; what this still catches is size, such as several
    // hundred digits, where strtod reports a range error and returns infinity.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

// A value that reads as an option ("--record --headless") is nearly always a
// value left out; "--record=--name" or "./--name" still passes such a file.
bool LooksLikeOption(const std::string& s) {
    // A single dash is let through apart from "-h", so "--seed -5" gets as far as ParseInt and is
    // refused there as not being a whole number. A bare "--" counts as an option and can't be a
    // separate value.
    return s.rfind("--", 0) == 0 || s == "-h";
}

namespace fs = std::filesystem;

// Two names for one file: the same file on disk, or (for files not made yet)
// the same place once links and "./" are resolved.
bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    // stat follows symbolic links, and device plus inode identify the file itself, so links and
    // hard links to one file are found however the paths are spelled. Both files must exist for
    // this.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ea, eb;
    // weakly_canonical accepts a path whose last parts don't exist, which suits an output file
    // still to be written. If either path can't be resolved, the two are taken to be different.
    fs::path ca = fs::weakly_canonical(a, ea), cb = fs::weakly_canonical(b, eb);
    return !ea && !eb && ca == cb;
}

// With the error_code overload a missing or unreadable path gives false instead of throwing, so
// files yet to be created pass.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The files the command line names: each one a file, not a folder, and no
// file named twice (a record or trace written over the replay being read).
std::string CheckFiles(const Options& o) {
    std::error_code ec;
    // A data folder that doesn't exist yet is accepted; only an existing thing of another kind is
    // refused.
    if (!o.dataDir.empty() && fs::exists(o.dataDir, ec) && !IsFolder(o.dataDir))
        return "--data-dir: '" + o.dataDir + "' is not a folder";
    // Pointers into `o` are kept, so no path is copied. A new option that names a file needs a row
    // here to get both checks below.
    const std::pair<const char*, const std::string*> files[] = {
        {"--replay", &o.replayFile},
        {"--record", &o.recordFile},
        {"--trace", &o.traceFile},
        {"--screenshot", &o.screenshotFile}};
    for (const auto& [name, path] : files)
        if (!path->empty() && IsFolder(*path))
            return std::string(name) + ": '" + *path + "' is a folder, not a file";
    // j starts after i, so each pair is compared once and no file with itself. Empty paths are
    // skipped, since two options left out would otherwise compare as equal names.
    for (size_t i = 0; i < std::size(files); ++i)
        for (size_t j = i + 1; j < std::size(files); ++j)
            if (!files[i].second->empty() && !files[j].second->empty() &&
                SameFile(*files[i].second, *files[j].second))
                return std::string(files[j].first) + " and " + files[i].first +
                       " name the same file ('" + *files[j].second + "', '" + *files[i].second +
                       "')";
    return "";
}

} // namespace

// The count becomes a range of indexes from 0: 12 patients read as "(0-11)". A count of 0 means
// unknown and gives the general wording.
std::string HelpText(int patients) {
    const std::string range = patients > 0 ? "(0-" + std::to_string(patients - 1) + ")"
                                           : "(as the treatment scene lists)";
    // The defaults and the language codes are typed into this text by hand, so a change to
    // Options, to the scan period or to the list of languages has to be repeated here.
    return "Usage: zunderbay [options]\n"
           "A dentist game for small children.\n\n"
           "  --headless            run with no window (fixed 1/60 s steps)\n"
           "  --unpaced             in a window too: fixed 1/60 s steps drawn as fast as\n"
           "                        the machine can, sounds in game time and not heard\n"
           "  --autoplay            the game plays itself: menu, selection, treatments\n"
           "  --rounds N            autoplay: treat N patients (default 1)\n"
           "  --animal N            autoplay: treat only patient N " +
           range + "\n" +
           "  --seed N              seed of the random generator (default 1)\n"
           "  --max-seconds S       end the run after S unscaled seconds\n"
           "  --data-dir DIR        where preferences and analytics are kept\n"
           "  --offline             no network: no ads, no rate-us pop-up\n"
           "  --replay FILE         feed pointer and key events from a JSON-lines script\n"
           "  --quit-after-replay N end the run N frames after the script's last event\n"
           "  --record FILE         write the player's pointer and key events to FILE\n"
           "  --trace FILE          write every observable effect as JSON lines\n"
           "  --snapshot-at FRAME   also list the state and every object in the trace at\n"
           "                        FRAME (repeatable)\n"
           "  --scene N             start at build index N instead of 0\n"
           "  --screenshot FILE     render frame --frame N to a PNG and stop\n"
           "  --frame N             the frame for --screenshot\n"
           "  --size WxH            window size, or the screenshot's (default 1360x768, or\n"
           "                        the largest 16:9 window the desktop has room for)\n"
           "  --fullscreen          start in fullscreen\n"
           "  --window              start in a window (the default)\n"
           "  --ads SETTINGS        local ad network settings: fill=0..1, latency=SECONDS,\n"
           "                        message=TEXT, panel=1 (the ads test panel)\n"
           "  --lang CODE           show the texts in this language (en, de, fr, es, it,\n"
           "                        pt_BR, nl, pl, tr, ru) instead of the system's\n"
           "  --verbose             also print the game's information lines on stdout\n"
           "  --switch-scan         one-switch play: the focus moves by itself every 1.5 s\n"
           "                        (settings: \"switchScan\", \"switchScanPeriod\"), one key\n"
           "                        (Space, Enter or a pad's A) acts\n"
           "  --help, -h            show this help\n"
           "  --version             show the version\n"
           "Values may also follow an equals sign (--seed=5); -- ends the options.\n"
           "\nKeys:\n"
           "  Escape, Backspace     the back key (also a pad's B or Back): in the main\n"
           "                        menu, asks whether to quit; in the selection and the\n"
           "                        treatment, opens the settings panel (pause)\n"
           "  arrows                move the focus (also a pad's d-pad or left stick)\n"
           "  Enter, Space          act on what has the focus (also a pad's A): take a\n"
           "                        tool, send it to work, press a button\n"
           "  F11, Alt+Enter        toggle fullscreen\n"
           "\nEnvironment: ZB_CONTENT_DIR and ZB_SOUNDS_DIR point at the game's content\n"
           "(scenes and sprites, and the sound clips) instead of the installed copy.\n";
}

// A repeated option overrides its earlier value, except --snapshot-at, which collects. --help and
// --version don't stop the walk, so a bad argument after them is still an error.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        // "--" ends the options; the game takes no other arguments.
        if (args[i] == "--") {
            // A "--" in last place is accepted and does nothing.
            if (i + 1 < args.size()) {
                r.error = "unexpected argument '" + args[i + 1] + "'";
                return r;
            }
            break;
        }
        // "--name=value" is "--name value" (the value may begin with dashes).
        const size_t equals = args[i].rfind("--", 0) == 0 ? args[i].find('=') : std::string::npos;
        // For "--seed=5" `equals` is 6, `a` is "--seed" and the value "5". Only the first equals
        // sign splits, so "--ads=fill=0.5" keeps "fill=0.5" whole. With none, substr(0, npos) is
        // the entire argument. Arguments with a single dash are never split.
        const std::string a = args[i].substr(0, equals);
        const bool inlineValue = equals != std::string::npos;
        // Set by the value lambda and read at the end of the loop body, where it tells a flag from
        // an option that takes a value.
        bool valueTaken = false;
        auto value = [&](std::string& out) -> bool {
            valueTaken = true;
            if (inlineValue) {
                out = args[i].substr(equals + 1);
            } else if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            } else if (LooksLikeOption(args[i + 1])) {
                r.error = a + " needs a value, got the option '" + args[i + 1] + "'";
                return false;
            } else {
                // Moves the outer loop's index past the value, so an option's branch must ask for
                // its value just once; a second call would swallow the next argument.
                out = args[++i];
            }
            // An empty name would read as "not given" and quietly fall back
            // to a default (the user's own data folder, for --data-dir).
            if (out.empty()) {
                r.error = a + " needs a value, got an empty one";
                return false;
            }
            return true;
        };
        // Fetches a value and parses it as a whole number in one step. On false r.error is already
        // filled, so a branch only has to return r.
        auto integer = [&](long long min, long long max, long long& out) -> bool {
            std::string v;
            if (!value(v)) return false;
            if (!ParseInt(v, min, max, out)) {
                r.error = a + ": '" + v + "' is not a whole number from " + std::to_string(min) +
                          " to " + std::to_string(max);
                return false;
            }
            return true;
        };
        long long n = 0;
        std::string s;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--unpaced")
            o.unpaced = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--offline")
            o.offline = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--switch-scan")
            o.switchScan = true;
        else if (a == "--help" || a == "-h")
            o.showHelp = true;
        else if (a == "--version")
            o.showVersion = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--window")
            o.fullscreen = false;
        else if (a == "--rounds") {
            // The bounds given here and below for int fields fit in an int, so the casts lose
            // nothing.
            if (!integer(1, 100000, n)) return r;
            o.rounds = static_cast<int>(n);
        } else if (a == "--animal") {
            // Checked against the treatment scene's patients once the content
            // is found (CheckOptionsAgainstContent).
            if (!integer(0, INT32_MAX, n)) return r;
            o.animal = static_cast<int>(n);
        } else if (a == "--seed") {
            // The top is INT64_MAX because ParseInt works in signed 64 bits, although the field is
            // unsigned.
            if (!integer(0, INT64_MAX, n)) return r;
            o.seed = static_cast<uint64_t>(n);
            // Lets later code tell an explicit "--seed 1" from the default, which is also 1.
            o.seedGiven = true;
        } else if (a == "--max-seconds") {
            if (!value(s)) return r;
            double d;
            if (!ParseSeconds(s, d)) {
                r.error = "--max-seconds: '" + s + "' is not a number of seconds";
                return r;
            }
            o.maxSeconds = d;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--replay") {
            if (!value(o.replayFile)) return r;
        } else if (a == "--quit-after-replay") {
            if (!integer(0, INT32_MAX, n)) return r;
            // 0 is a real setting here, distinct from the option being left out; the checks after
            // the loop test whether the optional is set, not its number.
            o.quitAfterReplay = static_cast<int>(n);
        } else if (a == "--record") {
            if (!value(o.recordFile)) return r;
        } else if (a == "--trace") {
            if (!value(o.traceFile)) return r;
        } else if (a == "--snapshot-at") {
            if (!integer(0, INT32_MAX, n)) return r;
            o.snapshotAt.push_back(static_cast<int>(n));
        } else if (a == "--scene") {
            // The highest index comes from the length of the build list: with 3 entries, 0 to 2
            // pass. Empty content paths are handed in because the content is looked for only after
            // parsing.
            if (!integer(0, static_cast<long long>(BuildList(zb::ContentPaths{}).size()) - 1, n))
                return r;
            o.startScene = static_cast<int>(n);
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return r;
        } else if (a == "--frame") {
            if (!integer(0, INT32_MAX, n)) return r;
            o.screenshotFrame = static_cast<int>(n);
        } else if (a == "--size") {
            if (!value(s)) return r;
            long long w = 0, h = 0;
            size_t x = s.find('x');
            // "1360x768" splits at index 4 into 1360 and 768. "1360x768x2" is refused since
            // "768x2" isn't all digits. The npos test has to come first: npos + 1 wraps to 0, and
            // the second substr would then read the whole text as a height.
            if (x == std::string::npos || !ParseInt(s.substr(0, x), 64, 16384, w) ||
                !ParseInt(s.substr(x + 1), 64, 16384, h)) {
                r.error = "--size: '" + s + "' is not WIDTHxHEIGHT in pixels (64 to 16384 each)";
                return r;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            o.sizeGiven = true;
        } else if (a == "--lang") {
            if (!value(s)) return r;
            // What is stored is the code OfferedLanguage returns, not the text typed; an empty
            // result means the language isn't offered.
            o.lang = OfferedLanguage(s);
            if (o.lang.empty()) {
                std::string codes;
                for (const std::string& c : GameLanguageCodes())
                    codes += (codes.empty() ? "" : ", ") + c;
                r.error = "--lang: '" + s + "' is not one of the game's languages (" + codes + ")";
                return r;
            }
        } else if (a == "--ads") {
            if (!value(o.adsSettings)) return r;
            // `check` is thrown away: parsing here serves to refuse bad settings at the start,
            // while the options carry the text itself.
            zb::LocalAdSettings check;
            std::string why;
            if (!zb::ParseLocalAdSettings(o.adsSettings, check, &why)) {
                r.error = why; // names --ads itself
                return r;
            }
        } else {
            r.error =
                (a.rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '") + a + "'";
            return r;
        }
        // Catches a value given to a flag, such as "--headless=1". The flag has been set by then,
        // but the error makes the caller drop the options.
        if (inlineValue && !valueTaken) {
            r.error = a + " takes no value, got '" + args[i] + "'";
            return r;
        }
    }
    // At most one conflict is reported, the first in this order. The tests look at the finished
    // options, so "--frame 5 --screenshot a.png" works as well as the reverse.
    if (o.replayFile.size() && o.autoplay)
        r.error = "--replay and --autoplay cannot be combined";
    else if (o.screenshotFrame && o.screenshotFile.empty())
        r.error = "--frame needs --screenshot";
    else if (!o.screenshotFile.empty() && !o.screenshotFrame)
        r.error = "--screenshot needs --frame N";
    else if (o.quitAfterReplay && o.replayFile.empty())
        r.error = "--quit-after-replay needs --replay";
    else
        r.error = CheckFiles(o);
    return r;
}

} // namespace app
