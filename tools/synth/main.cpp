// zb_synth: renders one sound recipe to a WAV file at build time.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/audio/wav.h"
#include "tools/synth/recipe_parser.h"
#include "tools/synth/renderer.h"

namespace {

constexpr const char* kUsage = "usage: zb_synth RECIPE.txt OUT.wav\n"
                               "Renders a sound recipe (see tools/synth/RECIPES.md) to a 16-bit\n"
                               "mono WAV file. The same recipe always gives the same bytes.\n";

} // namespace

// Exits with 0 after writing the file or showing help, 1 when the recipe cannot be loaded,
// rendered or saved, and 2 for wrong arguments.
int main(int argc, char** argv) {
    // Tested before the argument count, which would otherwise turn a lone --help into a usage
    // error on stderr.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string recipePath = argv[1];
    const std::string outPath = argv[2];

    std::string error;
    const auto recipe = zb::synth::LoadRecipe(recipePath, &error);
    if (!recipe) {
        std::fprintf(stderr, "zb_synth: %s\n", error.c_str());
        return 1;
    }
    const auto samples = zb::synth::Render(*recipe, &error);
    if (!samples) {
        // Messages from LoadRecipe already begin with the path, so it is added only to those from
        // Render.
        std::fprintf(stderr, "zb_synth: %s: %s\n", recipePath.c_str(), error.c_str());
        return 1;
    }
    if (!zb::WriteWav(outPath, *samples, recipe->sampleRate, &error)) {
        std::fprintf(stderr, "zb_synth: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
