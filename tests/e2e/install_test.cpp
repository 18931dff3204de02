// The installed game: `cmake --install` into a folder that is then moved
// elsewhere, and the Debian package unpacked into a scratch root. Each plays a
// whole round headless on the content it finds beside itself, with no setting
// pointing at this build tree.
#include "support/run_game.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Runs a command through the shell with both output streams sent to log, replacing what the file
// held. The paths are wrapped in single quotes, so spaces in them are fine but a single quote is
// not.
int Shell(const std::string& cmd, const std::string& log) {
    int status = std::system((cmd + " >'" + log + "' 2>&1").c_str());
    // The exit status has a meaning only after a normal exit. Any other end gives -1, which cannot
    // be mistaken for a real status from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs an installed binary for one self-played round; "" when the round
// was played to its end with no error line, else what went wrong.
std::string PlayOneRound(const std::string& binary, const zbtest::TempDir& dir) {
    const std::string trace = dir / "trace.jsonl", log = dir / "run.txt";
    // Both variables are removed from the environment, so a value set for the tests cannot lead
    // the installed program back to the build tree's content.
    int rc = Shell("env -u ZB_CONTENT_DIR -u ZB_SOUNDS_DIR '" + binary +
                       "' --headless --autoplay --rounds 1 --data-dir '" + dir / "data" +
                       "' --trace '" + trace + "'",
                   log);
    if (rc != 0) return "exit status " + std::to_string(rc) + ": " + zbtest::ReadFile(log);
    bool completed = false;
    for (const auto& line : zbtest::ReadJsonLines(trace)) {
        // The first error line ends the reading, even if the round was completed later or earlier
        // in the trace.
        if (line["kind"] == "log" && line["level"] == "error")
            return "error line: " + line["text"].get<std::string>();
        if (line["kind"] == "analytics" && line["event"] == "GamePlay" &&
            line["params"]["GamePlayStartWithLevel"] == "Game Play Completed panda")
            completed = true;
    }
    // A clean exit alone is not enough: the panda's last milestone must have been seen.
    return completed ? "" : "the treatment was not completed";
}

// The files a desktop looks for, under an installed prefix.
void ExpectDesktopFiles(const fs::path& prefix) {
    const std::string id = "io.github.zunderbay.Zunderbay";
    std::vector<fs::path> files = {
        "share/applications/" + id + ".desktop",
        "share/metainfo/" + id + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + id + ".svg",
        "share/man/man6/zunderbay.6.gz",
        "share/doc/zunderbay/copyright",
        "share/zunderbay/icons/zunderbay.svg",
    };
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string px = std::to_string(size) + "x" + std::to_string(size);
        files.push_back("share/icons/hicolor/" + px + "/apps/" + id + ".png");
    }
    for (const fs::path& f : files)
        EXPECT_TRUE(fs::is_regular_file(prefix / f)) << "not installed: " << f;
    EXPECT_FALSE(fs::exists(prefix / "bin/zunderbay-build-tree.json"))
        << "the build tree's marker was installed";
    // The menu entry a German desktop reads (LANGUAGE=de), and the game's
    // own catalogues beside its content.
    const std::string entry = zbtest::ReadFile((prefix / files[0]).string());
    EXPECT_NE(entry.find("\nGenericName[de]=Zahnarztspiel für Kinder\n"), std::string::npos)
        << entry;
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/zunderbay/locale/de.mo"));
}

// The installed game shows its first panel in German with --lang de: it
// found the catalogues it was installed with.
std::string FirstTitleInGerman(const std::string& binary, const zbtest::TempDir& dir) {
    const std::string trace = dir / "german.jsonl";
    Shell("env -u ZB_CONTENT_DIR -u ZB_SOUNDS_DIR -u ZB_LOCALE_DIR '" + binary +
              "' --headless --offline --lang de --max-seconds 0.1 --data-dir '" + dir / "german" +
              "' --trace '" + trace + "'",
          dir / "german.txt");
    for (const auto& line : zbtest::ReadJsonLines(trace))
        if (line["kind"] == "object" && line["path"] == "PopupCanvas/ConsentPanel/ConsentTitle")
            return line["text"];
    return "(no consent title)";
}

TEST(InstalledGame, RunsFromAnInstallMovedElsewhere) {
    zbtest::TempDir dir("install");
    const fs::path first = dir.path / "first", moved = dir.path / "elsewhere/zunderbay";
    ASSERT_EQ(Shell("'" ZB_CMAKE_COMMAND "' --install '" ZB_BUILD_DIR "' --prefix '" +
                        first.string() + "'",
                    dir / "install.txt"),
              0)
        << zbtest::ReadFile(dir / "install.txt");
    fs::create_directories(moved.parent_path());
    fs::rename(first, moved);
    ExpectDesktopFiles(moved);

    const std::string binary = (moved / "bin/zunderbay").string();
    EXPECT_EQ(PlayOneRound(binary, dir), "");
    EXPECT_EQ(FirstTitleInGerman(binary, dir), "Werbung hält dieses\nSpiel kostenlos.");

    // No path of this build is compiled into the program.
    ASSERT_EQ(Shell("objcopy -O binary --only-section=.rodata '" + binary + "' '" +
                        dir / "rodata.bin" + "'",
                    dir / "objcopy.txt"),
              0)
        << zbtest::ReadFile(dir / "objcopy.txt");
    const std::string rodata = zbtest::ReadFile(dir / "rodata.bin");
    for (const char* path : {ZB_CONTENT_DIR, ZB_SOUNDS_DIR, ZB_LOCALE_DIR})
        EXPECT_EQ(rodata.find(path), std::string::npos) << path << " is compiled in";

    // Without its content the game says so and fails.
    fs::remove_all(moved / "share/zunderbay");
    const std::string log = dir / "missing.txt";
    EXPECT_EQ(Shell("env -u ZB_CONTENT_DIR '" + binary + "' --headless", log), 1);
    EXPECT_NE(zbtest::ReadFile(log).find("no game content found"), std::string::npos)
        << zbtest::ReadFile(log);
}

TEST(DebianPackage, UnpackedIntoAScratchRootPlaysARound) {
    // command -v fails when the tool is not found, and the test is then skipped, not failed.
    if (std::system("command -v dpkg-deb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "dpkg-deb is not installed: not a Debian system";
    zbtest::TempDir dir("deb");
    ASSERT_EQ(Shell("'" ZB_CPACK_COMMAND "' -G DEB --config '" ZB_BUILD_DIR
                    "/CPackConfig.cmake' -B '" +
                        dir / "out" + "'",
                    dir / "cpack.txt"),
              0)
        << zbtest::ReadFile(dir / "cpack.txt");
    std::string deb;
    // The package's file name is not fixed here, so it is found by its extension in a folder that
    // is new for this test.
    for (const auto& entry : fs::directory_iterator(dir.path / "out"))
        if (entry.path().extension() == ".deb") deb = entry.path().string();
    ASSERT_FALSE(deb.empty()) << zbtest::ReadFile(dir / "cpack.txt");

    ASSERT_EQ(Shell("dpkg-deb -f '" + deb + "' Depends", dir / "depends.txt"), 0);
    const std::string depends = zbtest::ReadFile(dir / "depends.txt");
    // Searching for the bare name lets a version condition follow it in the Depends field.
    for (const char* package : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0",
                                "libsdl2-ttf-2.0-0", "fonts-dejavu-core"})
        EXPECT_NE(depends.find(package), std::string::npos) << "Depends: " << depends;

    const fs::path root = dir.path / "root";
    // Extracting with -x only unpacks the files: it needs no root rights, installs no dependencies
    // and runs no package scripts.
    ASSERT_EQ(Shell("dpkg-deb -x '" + deb + "' '" + root.string() + "'", dir / "x.txt"), 0)
        << zbtest::ReadFile(dir / "x.txt");
    // The package's files lie under usr, so that is the prefix here, where the other test uses the
    // moved folder itself.
    ExpectDesktopFiles(root / "usr");
    EXPECT_EQ(PlayOneRound((root / "usr/bin/zunderbay").string(), dir), "");
}

} // namespace
