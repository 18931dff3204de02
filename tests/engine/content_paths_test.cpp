// Where the content is found at run time: the environment, a packed root, an
// install beside the binary (in any layout, moved anywhere), the build tree's
// marker; and a clear error, naming where it looked, when none will do.
#include "platform/services/content_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Builds a small tree of content folders in a scratch folder and runs zb::FindContent over tables
// of settings against it. The fixture lays the tree out anew for each test and removes it
// afterwards. Each table row gives paths relative to that folder, P() makes them absolute, and the
// row goes into a ContentSearch by position. One test checks which root and sounds folder win, the
// other that a failed search leaves an error with the expected phrases.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A content root: the first scene and the sprites folder, with or without
// clips in its sounds/.
void MakeContent(const fs::path& root, bool clips) {
    Write(root / "scenes" / "main_menu.json", "{}");
    fs::create_directories(root / "sprites");
    if (clips) Write(root / "sounds" / "click.wav", "RIFF");
}

struct ContentSearchTest : ::testing::Test {
    ContentSearchTest() {
        // The process id keeps test programs running at the same time out of each other's folders;
        // clearing it first drops what an earlier process with the same id may have left.
        t = fs::temp_directory_path() / ("zb_content_" + std::to_string(::getpid()));
        fs::remove_all(t);
        MakeContent(t / "prefix/share/zunderbay", true);
        MakeContent(t / "usr/share/games/zunderbay", true);
        // No clips here, so this root is usable only when the sounds come from elsewhere: the
        // marker or ZB_SOUNDS_DIR, both pointing at src/built/sounds.
        MakeContent(t / "src/content", false);
        Write(t / "src/built/sounds/click.wav", "RIFF");
        // The marker carries absolute paths, so build/ needs no content of its own.
        Write(t / "build" / zb::kBuildTreeMarker,
              "{\"content\": \"" + (t / "src/content").string() + "\", \"sounds\": \"" +
                  (t / "src/built/sounds").string() + "\"}");
        Write(t / "broken" / zb::kBuildTreeMarker, "not json");
        fs::create_directories(t / "empty");
    }
    ~ContentSearchTest() override { fs::remove_all(t); }
    // An empty setting has to stay empty, meaning not given: t / "" would name the scratch folder
    // itself.
    std::string P(const std::string& rel) const { return rel.empty() ? "" : (t / rel).string(); }
    fs::path t;
};

TEST_F(ContentSearchTest, FindsTheFirstUsableCandidate) {
    struct Case {
        const char* what;
        std::string contentEnv, soundsEnv, packed, exe, relative;
        std::string root, sounds; // relative to the scratch folder
    };
    const std::string usual = "../share/zunderbay";
    // In the first row the program's folder is prefix/bin, and ../share/zunderbay from there gives
    // prefix/share/zunderbay. None of the programs exist on disk; only their paths count.
    const Case cases[] = {
        {"an install, from the binary's folder", "", "", "", "prefix/bin/zunderbay", usual,
         "prefix/share/zunderbay", "prefix/share/zunderbay/sounds"},
        {"another layout (/usr/games)", "", "", "", "usr/games/zunderbay",
         "../share/games/zunderbay", "usr/share/games/zunderbay",
         "usr/share/games/zunderbay/sounds"},
        {"the build tree, through its marker", "", "", "", "build/zunderbay", usual, "src/content",
         "src/built/sounds"},
        {"ZB_CONTENT_DIR before the install", "src/content", "src/built/sounds", "",
         "prefix/bin/zunderbay", usual, "src/content", "src/built/sounds"},
        {"ZB_SOUNDS_DIR alone moves only the clips", "", "src/built/sounds", "",
         "prefix/bin/zunderbay", usual, "prefix/share/zunderbay", "src/built/sounds"},
        {"a packed root, with no program path", "", "", "prefix/share/zunderbay", "", usual,
         "prefix/share/zunderbay", "prefix/share/zunderbay/sounds"},
    };
    for (const Case& c : cases) {
        zb::ContentSearch s{P(c.contentEnv), P(c.soundsEnv), P(c.packed), P(c.exe), c.relative, ""};
        zb::ContentPaths found;
        std::string error;
        // Stops at the first failure, as the paths below mean nothing without a result.
        ASSERT_TRUE(zb::FindContent(s, found, error)) << c.what << ": " << error;
        EXPECT_EQ(found.root, P(c.root)) << c.what;
        EXPECT_EQ(found.sounds, P(c.sounds)) << c.what;
    }
}

TEST_F(ContentSearchTest, NothingUsableIsAnErrorThatSaysWhereItLooked) {
    struct Case {
        const char* what;
        std::string contentEnv, exe;
        std::vector<std::string> mentions;
    };
    // src/content does hold the first scene, so the second row fails for its missing clips alone,
    // although a complete install is within reach of the binary.
    const Case cases[] = {
        // A wrong development setting is never replaced by the install.
        {"ZB_CONTENT_DIR names an empty folder",
         "empty",
         "prefix/bin/zunderbay",
         {P("empty") + ": no scenes/main_menu.json", "ZB_CONTENT_DIR"}},
        {"ZB_CONTENT_DIR without clips",
         "src/content",
         "prefix/bin/zunderbay",
         {"no sound clips", "ZB_SOUNDS_DIR"}},
        {"a binary on its own",
         "",
         "empty/zunderbay",
         {"no game content found", P("share/zunderbay") + ": no such folder",
          P("empty/zunderbay-build-tree.json") + ": no such file", "set ZB_CONTENT_DIR"}},
        {"a broken marker",
         "",
         "broken/zunderbay",
         {"zunderbay-build-tree.json: not a JSON object"}},
    };
    for (const Case& c : cases) {
        zb::ContentSearch s{P(c.contentEnv), "", "", P(c.exe), "../share/zunderbay", ""};
        zb::ContentPaths found;
        std::string error;
        EXPECT_FALSE(zb::FindContent(s, found, error)) << c.what;
        // Only parts of the message are compared, so its other wording may change.
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos)
                << c.what << ": expected '" << m << "' in: " << error;
    }
}

} // namespace
