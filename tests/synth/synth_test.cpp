// The sound tool: recipes parse to the sounds they describe, render
// deterministically, and bad recipes are reported with file and line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/synth/note_names.h"
#include "tools/synth/recipe_parser.h"
#include "tools/synth/renderer.h"

namespace zb::synth {
namespace {

// For recipes that should parse. A failure is recorded with the parser's message, but the test
// runs on with a default Recipe, so the callers that index into events first assert how many there
// are.
Recipe Parse(const std::string& text) {
    std::string error;
    auto recipe = ParseRecipe(text, "test.txt", &error);
    EXPECT_TRUE(recipe) << error;
    return recipe.value_or(Recipe{});
}

// Parses and renders in one step. EXPECT does not stop the test, so after a failure the caller
// gets an empty vector, and a size check has to come before samples are indexed.
std::vector<int16_t> RenderText(const std::string& text) {
    std::string error;
    const auto samples = Render(Parse(text), &error);
    EXPECT_TRUE(samples) << error;
    return samples.value_or(std::vector<int16_t>{});
}

// Zero crossings from below to above, per second: the pitch of a plain wave.
double RisingCrossingsPerSecond(const std::vector<int16_t>& s, size_t from, size_t to, int rate) {
    // Only whole crossings count, so the result moves in steps of rate / (to - from): 1 Hz over a
    // full second, but 10 Hz over a window of 4410 samples at 44100. Tolerances for short windows
    // have to be wider for this reason.
    int count = 0;
    // Starts one past `from` because each sample is compared with the one before it.
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++count;
    return count * static_cast<double>(rate) / static_cast<double>(to - from);
}

TEST(NoteNames, GiveEqualTemperedPitches) {
    struct Case {
        const char* name;
        double hz;
    };
    // C#5 and Db5 are one pitch spelled two ways, which checks that sharps and flats move the
    // semitone in opposite directions.
    const Case cases[] = {{"A4", 440.0},     {"A5", 880.0},     {"C4", 261.6256}, {"C#5", 554.3653},
                          {"Db5", 554.3653}, {"Bb3", 233.0819}, {"B0", 30.8677},  {"G9", 12543.85}};
    for (const auto& c : cases) {
        const auto hz = NoteFrequency(c.name);
        // ASSERT rather than EXPECT, because the next line reads the optional.
        ASSERT_TRUE(hz) << c.name;
        EXPECT_NEAR(*hz, c.hz, 0.01) << c.name;
    }
    // The octave is a single digit, so "A10" fails on its length handling, and letters are
    // case-sensitive, so "a4" fails too.
    for (const char* bad : {"", "A", "H4", "a4", "A#", "A10", "Ax4", "C##4", "4A"})
        EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

TEST(RecipeParser, NotesFollowTheTempoAndCarryOnBetweenLines) {
    // At 120 beats a minute a beat is 0.5 s, and gate=0.5 holds each note for half its length. C4
    // runs from 0 for 0.25 s, the rest moves on to 1.0, and the two-beat chord is held 0.5 s and
    // ends its slot at 2.0, where the next line picks up. at=10b then jumps to 5.0 s, and times=2
    // places two half-beat notes 0.25 s apart.
    const Recipe r = Parse("tempo 120\n"
                           "voice v wave=triangle gate=0.5\n"
                           "notes v: C4/1 r/1 E4+G4/2\n"
                           "notes v: A4 # a comment after a note\n"
                           "notes v at=10b times=2: C#5/0.5\n");
    ASSERT_EQ(r.events.size(), 6u);
    const double starts[] = {0.0, 1.0, 1.0, 2.0, 5.0, 5.25};
    const double lengths[] = {0.25, 0.5, 0.5, 0.25, 0.125, 0.125};
    for (size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_DOUBLE_EQ(r.events[i].start, starts[i]) << i;
        EXPECT_DOUBLE_EQ(r.events[i].length, lengths[i]) << i;
        EXPECT_EQ(r.events[i].wave, Wave::Triangle) << i;
    }
    EXPECT_NEAR(r.events[0].freq, 261.63, 0.01);
    // The G4 of the chord: chord notes become separate events, in the order written.
    EXPECT_NEAR(r.events[2].freq, 392.00, 0.01);
    EXPECT_NEAR(r.events[3].freq, 440.00, 0.01);
    EXPECT_NEAR(r.events[4].freq, 554.37, 0.01);
}

TEST(RecipeParser, TonesTakeTimeUnitsVoicesAndRepeats) {
    // At tempo 60 a beat lasts one second, so dur=2b is 2.0 s. The repeats overlap, since they
    // start only 0.5 s apart.
    const Recipe r = Parse("rate 22050\ntempo 60\n"
                           "voice hit wave=noise highpass=2000 vol=0.3\n"
                           "tone voice=hit at=250ms dur=2b repeat=3 every=0.5s vol=0.2\n"
                           "tone freq=A4 bend=12 dur=0.1 adsr=1ms,20ms,0.5,0.3\n");
    EXPECT_EQ(r.sampleRate, 22050);
    ASSERT_EQ(r.events.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(r.events[i].start, 0.25 + 0.5 * i);
        EXPECT_DOUBLE_EQ(r.events[i].length, 2.0);
        EXPECT_EQ(r.events[i].filter, Filter::HighPass);
        EXPECT_DOUBLE_EQ(r.events[i].volume, 0.2); // the line's own setting wins
    }
    const SoundEvent& bent = r.events[3];
    EXPECT_DOUBLE_EQ(bent.freq, 440.0);
    // Twelve semitones of bend double the frequency.
    EXPECT_NEAR(bent.freqTo, 880.0, 1e-9);
    EXPECT_DOUBLE_EQ(bent.envelope.decay, 0.02);
    EXPECT_DOUBLE_EQ(bent.envelope.sustain, 0.5);
    EXPECT_DOUBLE_EQ(bent.envelope.release, 0.3);
}

TEST(RecipeParser, BadRecipesNameTheFileAndLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // Each row gives the recipe, the line to be blamed and a piece of the message. Only that piece
    // is compared, so the rest of the wording can change freely.
    const Case cases[] = {
        {"rate 44100\n\nbeep\n", 3, "unknown line 'beep'"},
        {"tone wave=sinus freq=440 dur=1\n", 1, "unknown wave 'sinus'"},
        {"tone freq=440 dur=1 vol=loud\n", 1, "vol="},
        {"tone freq=440 dur=1 vol=2\n", 1, "vol="},
        {"tone freq=440 dur=1 colour=red\n", 1, "unknown key 'colour'"},
        {"tone freq=440 dur=1 vol\n", 1, "expected key=value"},
        {"tone freq= dur=1\n", 1, "expected key=value"},
        {"# header\ntone freq=440\n", 2, "needs dur="},
        {"tone wave=sine dur=1\n", 1, "needs a pitch"},
        {"tone freq=H4 dur=1\n", 1, "freq="},
        {"tone freq=440 dur=1b\n", 1, "tempo"},
        {"rate 48000\n", 1, "44100 or 22050"},
        {"tone freq=440 dur=1\nrate 22050\n", 2, "before the first sound"},
        {"rate 22050\ntone freq=12000 dur=1\n", 2, "below 11025 Hz"},
        {"tone freq=440 dur=1 cutoff_to=900\n", 1, "needs lowpass="},
        {"tone freq=440 dur=1 repeat=3\n", 1, "needs every="},
        {"tone freq=440 at=59 dur=2\n", 1, "past the limit"},
        {"tempo 120\nnotes lead: C4\n", 2, "unknown voice 'lead'"},
        {"voice v\nnotes v: C4\n", 2, "tempo"},
        {"tempo 120\nvoice v\nnotes v C4 E4\n", 3, "expected ':'"},
        {"tempo 120\nvoice v\nnotes v: C4 H4/2\n", 3, "unknown note 'H4'"},
        {"tempo 120\nvoice v\nnotes v: C4/0\n", 3, "note length"},
        {"tempo 120\nvoice v to=C5\nnotes v: C4\n", 3, "to= sets the pitch"},
        {"voice v\nvoice v\n", 2, "defined twice"},
        {"voice Lead\n", 1, "a-z, 0-9 and _"},
        {"length 1\nloop\nloop\n", 3, "'loop' given twice"},
        {"tone freq=440 dur=1\nloop\n", 2, "needs a 'length'"},
        {"length 1\ntone freq=440 dur=0.5\ntone freq=440 at=1.5 dur=0.5\n", 3, "starts at"},
        {"seed -1\n", 1, "seed"},
        {"peak 0\n", 1, "peak"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseRecipe(c.text, "sounds/bad.txt", &error)) << c.text;
        const std::string where = "sounds/bad.txt:" + std::to_string(c.line) + ": ";
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(error.rfind(where, 0), 0u) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(RecipeParser, ARecipeWithoutSoundsIsAnError) {
    for (const char* text : {"", "# nothing yet\n", "rate 44100\ntempo 90\nvoice v\n"}) {
        std::string error;
        EXPECT_FALSE(ParseRecipe(text, "empty.txt", &error)) << text;
        // No single line is at fault here, so the name is followed directly by the message,
        // without a line number.
        EXPECT_EQ(error.rfind("empty.txt: ", 0), 0u) << error;
    }
}

TEST(RecipeParser, LoadNamesAMissingFile) {
    std::string error;
    EXPECT_FALSE(LoadRecipe("/nonexistent/dir/recipe.txt", &error));
    EXPECT_NE(error.find("/nonexistent/dir/recipe.txt"), std::string::npos) << error;
}

// Covers every source of randomness: noise, interpolated noise and jitter.
constexpr const char* kNoisyRecipe = "seed 42\nlength 0.5\nloop\n"
                                     "tone wave=noise bandpass=3000 dur=0.3 vol=0.4\n"
                                     "tone wave=noise freq=800 at=0.1 dur=0.3 vol=0.4\n"
                                     "tone wave=saw freq=40 jitter=0.3 at=0.2 dur=0.4 vol=0.3\n";

TEST(Renderer, IsDeterministicAndFollowsTheSeed) {
    const auto first = RenderText(kNoisyRecipe);
    const auto second = RenderText(kNoisyRecipe);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    std::string reseeded = kNoisyRecipe;
    // If kNoisyRecipe loses its "seed 42", find returns npos and replace throws, so the test
    // cannot go on comparing two equal recipes.
    reseeded.replace(reseeded.find("seed 42"), 7, "seed 43");
    EXPECT_NE(RenderText(reseeded), first);
}

TEST(Renderer, PlaysThePitchAndSweepItIsGiven) {
    const int rate = 44100;
    const auto steady = RenderText("tone freq=441 dur=1 attack=1ms release=1ms\n");
    EXPECT_NEAR(RisingCrossingsPerSecond(steady, 0, steady.size(), rate), 441, 3);

    const auto sweep = RenderText("tone freq=200 to=800 dur=1 attack=1ms release=1ms\n");
    const size_t tenth = rate / 10;
    // The sweep should rise by equal ratios, reaching 200 * 4^x Hz after x seconds. Each window
    // covers a tenth of a second and is compared with the pitch at its middle: x = 0.05 gives
    // about 214 Hz, x = 0.95 about 746 Hz.
    EXPECT_NEAR(RisingCrossingsPerSecond(sweep, 0, tenth, rate), 200 * std::pow(4.0, 0.05), 15);
    EXPECT_NEAR(RisingCrossingsPerSecond(sweep, 9 * tenth, 10 * tenth, rate),
                200 * std::pow(4.0, 0.95), 30);
}

TEST(Renderer, ClipLengthAndLevel) {
    // Without a length the clip ends when the release has faded, at silence.
    const auto natural = RenderText("tone freq=440 at=0.1 dur=0.2 release=0.1 vol=0.5\n");
    // 0.1 s of lead-in, 0.2 s held and 0.1 s of release make 0.4 s, which is 17640 samples at
    // 44100.
    EXPECT_EQ(natural.size(), 17640u);
    EXPECT_EQ(natural.front(), 0);
    EXPECT_LE(std::abs(natural.back()), 2);

    // A length cuts the clip, fading its end rather than stopping mid-wave.
    const auto cut = RenderText("rate 22050\nlength 0.2\npeak 0.5\ntone freq=440 dur=1\n");
    ASSERT_EQ(cut.size(), 4410u);
    EXPECT_LE(std::abs(cut.back()), 2);
    int peak = 0;
    for (int16_t s : cut)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Half of full scale is 16383.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(peak, 0.5 * 32767, 1);
}

TEST(Renderer, LoopWrapsItsTailToTheStart) {
    // A note ringing across the end of the loop continues at its start, so
    // the step across the loop point is no bigger than its neighbours.
    const auto loop = RenderText("length 1\nloop\ntone freq=300 at=0.9 dur=0.2 release=0.05\n");
    ASSERT_EQ(loop.size(), 44100u);
    const int seam = std::abs(loop.front() - loop.back());
    const int before = std::abs(loop[loop.size() - 1] - loop[loop.size() - 2]);
    const int after = std::abs(loop[1] - loop[0]);
    // The extra 2 leaves room for rounding to whole sample values.
    EXPECT_LE(seam, std::max(before, after) + 2);
    // The note ends at 0.9 + 0.2 + 0.05 = 1.15 s, so 0.15 s of it belongs at the start of the
    // loop. The first 0.1 s, 4410 samples, lies inside that tail.
    int early = 0;
    for (size_t i = 0; i < 4410; ++i)
        early = std::max(early, std::abs(static_cast<int>(loop[i])));
    EXPECT_GT(early, 1000); // the tail really is there
}

TEST(Renderer, RefusesSilenceAndClipping) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Both recipes parse, so the refusal has to come from Render. In the second, two identical
    // tones at full volume add up to twice the level of one.
    const Case cases[] = {
        {"tone freq=440 dur=1 vol=0\n", "silence"},
        {"tone freq=440 dur=1 vol=1\ntone freq=440 dur=1 vol=1\n", "full scale"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Render(Parse(c.text), &error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

} // namespace
} // namespace zb::synth
