// Every sound the game's code plays or stops is in the authored catalogue, so
// no run of the game meets "Sound ... not found".
#include "platform/scene/scene_loader.h"
#include "services/audio_manager.h"
#include "support/run_game.h"
#include "support/test_world.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

namespace {

std::set<std::string> CatalogueNames() {
    zbtest::TestWorld t;
    zb::SceneLoader::LoadFile(t.w(), ZB_CONTENT_DIR "/scenes/prefabs/audio_manager.json");
    std::set<std::string> names;
    if (AudioManager::instance(t.w()))
        for (const Sound& s : AudioManager::instance(t.w())->sounds)
            names.insert(s.name);
    return names;
}

// Name -> first place it is used, for string literals handed to the manager's
// operations or to the small wrappers the game calls them through
// (steps::Play, PlaySound, ...), which may take the world first.
std::map<std::string, std::string> NamesInSources() {
    namespace fs = std::filesystem;
    static const std::regex call(
        R"re(\b(?:Play|PlayClick|Stop|PlaySound|StopSound|PlayClickSound)\s*\(\s*(?:[\w().]+,\s*)?"((?:[^"\\]|\\.)*)")re");
    const fs::path root = fs::path(ZB_CONTENT_DIR).parent_path();
    std::map<std::string, std::string> found;
    for (const char* folder : {"gameplay", "menus", "ads", "services"}) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string text = zbtest::ReadFile(entry.path().string());
            for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m)
                found.emplace((*m)[1].str(), entry.path().filename().string());
        }
    }
    return found;
}

TEST(SoundNames, EveryNameTheCodePlaysOrStopsIsInTheCatalogue) {
    const std::set<std::string> catalogue = CatalogueNames();
    ASSERT_FALSE(catalogue.empty());
    const auto used = NamesInSources();
    // Guards against a wrong root or a broken pattern, either of which would leave nothing to
    // compare and let the test pass.
    ASSERT_TRUE(used.count("Click")) << "the source scan found no sound names";
    for (const auto& [name, file] : used)
        EXPECT_TRUE(catalogue.count(name))
            << '"' << name << "\" (" << file << ") is not in the catalogue";
    // Stopped by the tool buttons though nothing in the code starts it.
    EXPECT_TRUE(catalogue.count("Back Swipe"));
}

// Error lines of the trace that report a missing sound.
std::vector<std::string> NotFoundLines(const std::string& trace) {
    std::vector<std::string> out;
    for (const auto& line : zbtest::ReadJsonLines(trace)) {
        if (line.value("kind", "") != "log") continue;
        const std::string text = line.value("text", "");
        // " not found" is 10 characters, and the size check keeps size() - 10 from wrapping below
        // zero. "Sound Click not found" has 21, so the comparison starts at 11.
        if (text.rfind("Sound ", 0) == 0 && text.size() > 10 &&
            text.compare(text.size() - 10, 10, " not found") == 0)
            out.push_back(text);
    }
    return out;
}

TEST(SoundNames, HeadlessRunsMeetNoMissingSound) {
    zbtest::TempDir dir("sound_runs");
    struct Run {
        const char* label;
        std::vector<std::string> args;
    };
    const std::vector<Run> runs = {
        {"start-up", {"--max-seconds", "8"}},
        {"selection", {"--scene", "2", "--max-seconds", "4"}},
        {"treatment", {"--scene", "3", "--max-seconds", "8"}},
        {"autoplay", {"--autoplay", "--max-seconds", "240"}},
    };
    for (const Run& run : runs) {
        // Each run gets its own data folder, so nothing saved by one run changes what the next one
        // plays.
        zbtest::TempDir data(std::string("sound_runs_data_") + run.label);
        const std::string trace = dir / (std::string(run.label) + ".jsonl");
        std::vector<std::string> args = {"--headless",       "--seed",  "3",  "--data-dir",
                                         data.path.string(), "--trace", trace};
        // The run's own arguments follow the common ones, whose fixed seed makes the runs
        // repeatable.
        args.insert(args.end(), run.args.begin(), run.args.end());
        const int status = zbtest::RunGame(args, dir / "log.txt");
        // A failed run may leave a partial trace, so the test stops here and prints the log, which
        // the next run would overwrite.
        ASSERT_EQ(status, 0) << run.label << ": " << zbtest::ReadFile(dir / "log.txt");
        for (const std::string& line : NotFoundLines(trace))
            ADD_FAILURE() << run.label << ": " << line;
    }
}

} // namespace
