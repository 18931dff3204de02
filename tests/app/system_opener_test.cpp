// The desktop opener: a stand-in xdg-open on PATH receives the address as
// its one argument, no shell reads it, the child is reaped, an opener that
// is missing or fails says so, and the address counts as opened only when
// the opener exits with status 0.
#include "platform/services/application.h"
#include "platform/services/system_opener.h"
#include "support/run_game.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A stand-in opener named `name` in `dir` that writes its pid and arguments
// (one a line) to `dir/calls` and exits with `status`.
void WriteStandIn(const fs::path& dir, const std::string& name, int status) {
    const fs::path file = dir / name;
    std::ofstream(file) << "#!/bin/sh\n"
                        << "{ echo \"pid $$\"; for a in \"$@\"; do echo \"arg $a\"; done; } >> '"
                        << (dir / "calls").string() << "'\n"
                        << "exit " << status << "\n";
    fs::permissions(file, fs::perms::owner_all);
}

// Calls Reap() until every child is collected (at most 5 s).
std::vector<std::string> ReapAll(zb::SystemOpener& opener) {
    std::vector<std::string> failures;
    for (int i = 0; i < 500 && opener.running() > 0; ++i) {
        opener.Reap(&failures);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return failures;
}

TEST(SystemOpener, TheAddressIsTheOnlyArgumentNoShellReadsItAndTheChildIsReaped) {
    zbtest::TempDir dir("opener");
    WriteStandIn(dir.path, "zb-test-open", 0);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", (dir.path.string() + ":" + path).c_str(), 1);
    const std::string url = "https://example.org/a b?x=1&y=$(touch " + dir / "pwned" + ");`id`";
    zb::SystemOpener opener("zb-test-open");
    std::string error;
    ASSERT_TRUE(opener.Open(url, &error)) << error;
    EXPECT_TRUE(ReapAll(opener).empty());
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(opener.running(), 0u);

    std::ifstream calls(dir / "calls");
    std::string pidLine, argLine, rest;
    std::getline(calls, pidLine);
    std::getline(calls, argLine);
    EXPECT_FALSE(std::getline(calls, rest)) << "one argument only, got also: " << rest;
    EXPECT_EQ(argLine, "arg " + url);
    EXPECT_FALSE(fs::exists(dir.path / "pwned")) << "a shell ran the address";
    // Reaped: no zombie of it is left in the process table.
    ASSERT_EQ(pidLine.rfind("pid ", 0), 0u);
    EXPECT_FALSE(fs::exists("/proc/" + pidLine.substr(4))) << "the child is still a zombie";
}

TEST(SystemOpener, AMissingOrFailingOpenerIsReported) {
    zb::SystemOpener missing("zb-no-such-opener");
    std::string error;
    EXPECT_FALSE(missing.Open("https://example.org/", &error));
    EXPECT_NE(error.find("zb-no-such-opener"), std::string::npos) << error;
    EXPECT_EQ(missing.running(), 0u);

    zbtest::TempDir dir("opener_fails");
    WriteStandIn(dir.path, "zb-test-fail", 3);
    zb::SystemOpener failing((dir.path / "zb-test-fail").string());
    ASSERT_TRUE(failing.Open("https://example.org/", &error)) << error;
    const auto failures = ReapAll(failing);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("exit status 3"), std::string::npos) << failures[0];
}

TEST(SystemOpener, AnAddressCountsAsOpenedOnlyOnExitStatusZero) {
    struct Case {
        int status;
        bool opened;
    };
    for (const Case& c : {Case{0, true}, Case{4, false}, Case{1, false}}) {
        SCOPED_TRACE(c.status);
        zbtest::TempDir dir("opener_status");
        WriteStandIn(dir.path, "zb-test-open", c.status);
        zb::SystemOpener opener((dir.path / "zb-test-open").string());
        zb::Application app;
        app.opener = [&opener](const std::string& url, zb::Application::Outcome done) {
            std::string why;
            return opener.Open(url, &why, std::move(done));
        };
        std::vector<std::pair<std::string, bool>> traced;
        app.onOpen = [&traced](const std::string& url, bool opened) {
            traced.push_back({url, opened});
        };
        int told = 0;
        bool opened = !c.opened;
        ASSERT_TRUE(app.OpenURL("https://example.org/", [&](bool o) {
            ++told;
            opened = o;
        }));
        EXPECT_EQ(told, 0) << "the opener is not waited for";
        ReapAll(opener);
        EXPECT_EQ(told, 0) << "told in the game's frame";
        app.RunOutcomes();
        EXPECT_EQ(told, 1);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(traced,
                  (std::vector<std::pair<std::string, bool>>{{"https://example.org/", c.opened}}));
    }
}

} // namespace
