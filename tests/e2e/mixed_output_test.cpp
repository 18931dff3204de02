// What the speaker gets through a whole game the bot plays in a real window
// (menu, selection, one treatment and back, in real time: about a minute and
// a half): SDL's disk audio driver writes the mixer's output to a file, and
// no sample of it reaches full scale, however the round's sounds pile up.
#include "support/run_game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(MixedOutput, AWholeRoundInARealWindowNeverReachesFullScale) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    zbtest::TempDir dir("mixed_output");
    const std::string out = dir / "mix.f32";
    std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + out +
                      "' xvfb-run -a -s '-screen 0 1360x768x24' '" ZB_GAME_BINARY
                      "' --autoplay --size 680x384 --data-dir '" +
                      dir / "data" + "' --max-seconds 400 >'" + dir / "log.txt" + "' 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << zbtest::ReadFile(dir / "log.txt");

    // The mixer asks for 32-bit float stereo at 44.1 kHz: full scale is 1.
    std::ifstream in(out, std::ios::binary);
    ASSERT_TRUE(in) << "the disk driver wrote nothing";
    std::vector<float> mix;
    float v = 0;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v))
        mix.push_back(v);
    const double seconds = static_cast<double>(mix.size()) / 2 / 44100;
    ASSERT_GT(seconds, 5) << "too little was played to tell";
    float peak = 0;
    size_t full = 0;
    for (float s : mix) {
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::fabs(s));
        full += std::fabs(s) >= 1.0f;
    }
    EXPECT_EQ(full, 0u) << "samples at full scale";
    EXPECT_GT(peak, 0.05f) << "the round was silent";
    std::printf("mixed output: %.1f s, peak %.2f dBFS\n", seconds, 20 * std::log10(peak));
}

} // namespace
