// The sound manager over the authored catalogue: play and restart rules, the
// mute flag, the music tracks by scene, lookups by exact name, and the copy
// met in a later scene.
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/trace.h"
#include "services/audio_manager.h"
#include "support/run_game.h"
#include "support/test_world.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace {

// Runs the authored sound manager in a stepped test world and checks what it plays, logs and
// traces. The fixture writes two scenes that hold the same prefab, loads the first and takes the
// manager from AudioManager::instance. Tests then call the manager by sound name and read the
// result from the AudioSource that belongs to each entry. Entries 0 and 1 are the menu and game
// music, and effects start at index 2. Time passes in frames through t.Step, counted at 60 to the
// second.
const char* kPrefab = ZB_CONTENT_DIR "/scenes/prefabs/audio_manager.json";

// Two scenes that each hold the authored manager, as every game scene does:
// build index 0 (the main menu's index) and 1.
struct ScenesWithManager {
    // The prefabs folder has to exist before the copy, as copy_file creates no directories. The
    // scenes name the prefab by a relative path, so it is placed beneath them.
    ScenesWithManager() {
        std::filesystem::create_directories(dir.path / "prefabs");
        std::filesystem::copy_file(kPrefab, dir / "prefabs/audio_manager.json");
        for (const char* name : {"zero.json", "one.json"})
            std::ofstream(dir / name)
                << R"({"objects": [{"prefab": "prefabs/audio_manager.json"}]})";
    }
    // The position in this list is the build index: zero.json is 0 and one.json is 1.
    std::vector<std::string> buildList() const { return {dir / "zero.json", dir / "one.json"}; }
    zbtest::TempDir dir{"audio_scenes"};
};

struct AudioManagerTest : ::testing::Test {
    // Static because it runs in the initialiser of t, before the fixture is fully built.
    static zbtest::TestWorldOptions Options(const ScenesWithManager& scenes) {
        zbtest::TestWorldOptions o;
        o.buildList = scenes.buildList();
        return o;
    }
    AudioManagerTest() : t(Options(scenes)) {
        t.w().scenes().LoadNow(0);
        t.Step();
        manager = AudioManager::instance(t.w());
    }
    // Returns the player of the first entry with exactly this name. A misspelt name throws, which
    // fails the test instead of passing as a silent sound.
    zb::AudioSource& Source(const std::string& name) {
        for (Sound& s : manager->sounds)
            if (s.name == name) return *s.source;
        throw std::runtime_error("no entry " + name);
    }
    bool Playing(const std::string& name) { return Source(name).isPlaying(); }
    enum class Op { Play, PlayClick, Stop };
    void Call(Op op, const std::string& name) {
        switch (op) {
        case Op::Play:
            manager->Play(name);
            break;
        case Op::PlayClick:
            manager->PlayClick(name);
            break;
        case Op::Stop:
            manager->Stop(name);
            break;
        }
    }
    double Length(const std::string& name) { return t.w().audio().Clip(Source(name).clip).seconds; }
    // Runs whole frames for at least `seconds`.
    void RunFor(double seconds) { t.Step(static_cast<int>(seconds * 60.0) + 1); }

    // Must stay declared before t: members are built in this order, and t takes its build list
    // from the scene files. Destruction runs in reverse, so the files outlast the world.
    ScenesWithManager scenes;
    zbtest::TestWorld t;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, TheAuthoredCatalogueHasMusicFirstAndAPlayerPerEntry) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(t.log().ErrorCount(), 0) << "every clip of the catalogue is readable";
    // Stops the test here on a short catalogue, since the lines below index entries 0 and 1
    // directly.
    ASSERT_GE(manager->sounds.size(), 13u);
    const Sound& menu = manager->sounds[0];
    const Sound& game = manager->sounds[1];
    EXPECT_TRUE(menu.loop && menu.playOnAwake);
    EXPECT_TRUE(game.loop && !game.playOnAwake);
    EXPECT_TRUE(menu.source->isPlaying()) << "the menu music starts by itself";
    EXPECT_FALSE(game.source->isPlaying());

    const auto players = manager->object().GetComponents<zb::AudioSource>();
    EXPECT_EQ(players.size(), manager->sounds.size());
    std::set<std::string> names;
    for (const Sound& s : manager->sounds) {
        // insert reports false in second when the name is already in the set. Names must be unique
        // because sounds are looked up by them.
        EXPECT_TRUE(names.insert(s.name).second) << "duplicate entry " << s.name;
        ASSERT_NE(s.source, nullptr) << s.name;
        EXPECT_EQ(s.source->label, s.name);
        EXPECT_EQ(s.source->volume, s.volum) << s.name;
        EXPECT_GT(t.w().audio().Clip(s.clip).seconds, 0) << s.name;
    }
    EXPECT_TRUE(Source("Tooth Brush Sound").loop);
}

TEST_F(AudioManagerTest, PlayNeverRestartsButPlayClickDoes) {
    struct Case {
        Op op;
        const char* name;
        bool restarts;
    };
    for (const Case& c :
         {Case{Op::Play, "Task Complete", false}, Case{Op::PlayClick, "Click", true}}) {
        // Frames until a start at frame 0 has surely ended; the second call
        // comes half-way, so only a restart is still playing then.
        const int ends = static_cast<int>(Length(c.name) * 60) + 1;
        // For a clip of one second, ends is 61 and again is 30. At frame 61 the first start is
        // over, while a restart at frame 30 has run only 31 frames and still sounds. The max keeps
        // at least one frame between the calls for a very short clip.
        const int again = std::max(1, ends / 2);
        Call(c.op, c.name);
        t.Step(again);
        ASSERT_TRUE(Playing(c.name)) << c.name;
        Call(c.op, c.name);
        t.Step(ends - again);
        EXPECT_EQ(Playing(c.name), c.restarts) << c.name;
        // A further full length, so that a restarted clip has ended too.
        t.Step(ends);
        EXPECT_FALSE(Playing(c.name)) << c.name << " ends with its clip";
    }
    manager->Play("Task Complete"); // finished: a new Play starts it again
    EXPECT_TRUE(Playing("Task Complete"));

    manager->Play("Tooth Brush Sound");
    RunFor(Length("Tooth Brush Sound") * 3);
    EXPECT_TRUE(Playing("Tooth Brush Sound")) << "a loop never ends by itself";
    EXPECT_EQ(t.log().ErrorCount(), 0);
}

TEST_F(AudioManagerTest, MuteSilencesEffectPlaysOnly) {
    manager->Play("Tooth Brush Sound");
    // The music is stopped first, so that the later BgController(true) has to start it while the
    // mute flag is set.
    manager->BgController(false);
    manager->isSoundMute = true;
    manager->Play("Task Complete");
    manager->PlayClick("Click");
    EXPECT_FALSE(Playing("Task Complete"));
    EXPECT_FALSE(Playing("Click"));
    manager->Stop("Tooth Brush Sound");
    EXPECT_FALSE(Playing("Tooth Brush Sound")) << "Stop works while muted";
    manager->BgController(true);
    EXPECT_TRUE(manager->sounds[0].source->isPlaying()) << "the music ignores the mute flag";
    EXPECT_TRUE(t.log().lines().empty()) << "muted plays log nothing";
}

TEST_F(AudioManagerTest, KillAllSoundsStopsEveryEffectAndKeepsTheMusic) {
    manager->Play("Tooth Brush Sound");
    manager->Play("Germs");
    // Started through its player, because BgController would pick the menu track in this scene.
    // Both tracks are then playing when KillAllSounds is called.
    manager->sounds[1].source->Play();
    manager->KillAllSounds();
    for (size_t i = 2; i < manager->sounds.size(); ++i)
        EXPECT_FALSE(manager->sounds[i].source->isPlaying()) << manager->sounds[i].name;
    EXPECT_TRUE(manager->sounds[0].source->isPlaying());
    EXPECT_TRUE(manager->sounds[1].source->isPlaying());
}

TEST_F(AudioManagerTest, BgControllerPicksTheTrackOfTheActiveScene) {
    zb::AudioSource& menu = *manager->sounds[0].source;
    zb::AudioSource& game = *manager->sounds[1].source;
    manager->BgController(false);
    EXPECT_FALSE(menu.isPlaying() || game.isPlaying());
    manager->BgController(true);
    EXPECT_TRUE(menu.isPlaying());
    EXPECT_FALSE(game.isPlaying());

    manager->BgController(false);
    t.w().scenes().LoadScene(1);
    t.Step();
    // The manager is still used after this load, so it has to outlive the scene it came from. The
    // index is checked first because the choice of track depends on it.
    ASSERT_EQ(t.w().scenes().activeSceneIndex(), 1);
    manager->BgController(true);
    EXPECT_FALSE(menu.isPlaying());
    EXPECT_TRUE(game.isPlaying());
    manager->BgController(false);
    EXPECT_FALSE(menu.isPlaying() || game.isPlaying());
}

TEST_F(AudioManagerTest, NamesAreExactAndTheErrorCarriesTheCallersSpelling) {
    struct Case {
        Op op;
        const char* name;
    };
    // Wrong case, a trailing space and an empty name must each miss. The empty one gives "Sound
    // not found", with two spaces.
    for (const Case& c : {Case{Op::Play, "task complete"}, Case{Op::PlayClick, "CLICK"},
                          Case{Op::Stop, "Tooth brush Sound"}, Case{Op::Play, "Task Complete "},
                          Case{Op::Play, ""}}) {
        // Clears earlier lines, so that the one line expected below can only come from this call.
        t.log().Clear();
        Call(c.op, c.name);
        ASSERT_EQ(t.log().lines().size(), 1u) << c.name;
        EXPECT_EQ(t.log().lines()[0].level, zb::LogLevel::Error);
        EXPECT_EQ(t.log().lines()[0].text, std::string("Sound ") + c.name + " not found");
    }
    for (size_t i = 2; i < manager->sounds.size(); ++i)
        EXPECT_FALSE(manager->sounds[i].source->isPlaying()) << manager->sounds[i].name;
    // A muted manager still reports the unknown name.
    manager->isSoundMute = true;
    t.log().Clear();
    manager->Play("Clik");
    EXPECT_TRUE(t.log().Contains("Sound Clik not found"));
}

TEST_F(AudioManagerTest, ALaterScenesCopyLeavesTheFirstManagerUntouched) {
    manager->isSoundMute = true;
    manager->Play("Tooth Brush Sound"); // muted: stays silent
    // A copy of the entries from before the load, used below to check that each one still has the
    // same player.
    const std::vector<Sound> before = manager->sounds;
    t.w().scenes().LoadScene(1);
    t.Step(2);

    EXPECT_EQ(AudioManager::instance(t.w()), manager);
    EXPECT_TRUE(manager->isSoundMute);
    ASSERT_EQ(manager->sounds.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(manager->sounds[i].source, before[i].source) << before[i].name;
    EXPECT_TRUE(manager->sounds[0].source->isPlaying()) << "the menu music plays across the load";
    EXPECT_EQ(t.w().FindComponents<AudioManager>().size(), 1u) << "the copy is gone";
    EXPECT_EQ(t.w().FindComponents<zb::AudioSource>().size(), before.size())
        << "the copy built no players";

    t.w().Destroy(manager->object());
    t.Step();
    EXPECT_EQ(AudioManager::instance(t.w()), nullptr)
        << "a destroyed manager is no longer reachable";
}

TEST_F(AudioManagerTest, StartsStopsAndMissingNamesAreTracedByName) {
    // Opened after the fixture has loaded the scene, so the start of the menu music is not among
    // the lines compared below.
    ASSERT_TRUE(t.w().trace().Open(scenes.dir / "trace.jsonl", nullptr));
    manager->Play("Tooth Brush Sound");
    manager->Stop("Tooth Brush Sound");
    manager->Stop("Tooth Brush Sound"); // already silent: no second stop
    manager->Play("Toothbrush");
    // Flushed before the file is read back, or buffered lines could be missing from it.
    t.w().trace().Flush();
    std::vector<std::string> seen;
    for (const auto& line : zbtest::ReadJsonLines(scenes.dir / "trace.jsonl")) {
        if (line["kind"] == "sound")
            seen.push_back(line["op"].get<std::string>() + " " + line["name"].get<std::string>());
        // Log lines are traced as well, so the failed Play appears in order among the starts and
        // stops.
        if (line["kind"] == "log") seen.push_back(line["text"].get<std::string>());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"start Tooth Brush Sound", "stop Tooth Brush Sound",
                                              "Sound Toothbrush not found"}));
}

TEST(AudioManagerCatalogue, WithoutBothMusicEntriesTheMusicOperationsOnlyLog) {
    zbtest::TestWorld t;
    zb::SceneLoader::LoadJson(t.w(), nlohmann::json::parse(R"({"objects": [{"name": "AudioManager",
        "components": [{"type": "AudioManager",
                        "sounds": [{"name": "Menu Music", "clip": "menu_music.ogg", "loop": true}]}]}]})"),
                              "one_entry.json");
    ASSERT_NE(AudioManager::instance(t.w()), nullptr);
    AudioManager::instance(t.w())->BgController(true);
    AudioManager::instance(t.w())->BgController(false);
    AudioManager::instance(t.w())->KillAllSounds();
    // Three calls leave two errors in all, and none of them crashes on the absent second entry.
    // The one entry that does exist must stay silent even after BgController(true).
    EXPECT_EQ(t.log().ErrorCount(), 2);
    EXPECT_FALSE(AudioManager::instance(t.w())->sounds[0].source->isPlaying());
}

} // namespace
