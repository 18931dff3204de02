// Sound recipes: any text is read or refused with its line named; a recipe
// that reads renders within its limits (short ones are rendered here, long
// ones would only slow the search down).
#include "fuzz/fuzz_target.h"
#include "tools/synth/recipe_parser.h"
#include "tools/synth/renderer.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto recipe = zb::synth::ParseRecipe(text, "fuzz.txt", &error);
    if (!recipe) {
        ZB_FUZZ_CHECK(error.rfind("fuzz.txt:", 0) == 0, "the error names the recipe: " + error);
        return 0;
    }
    ZB_FUZZ_CHECK(recipe->sampleRate == 44100 || recipe->sampleRate == 22050, "a known rate");
    ZB_FUZZ_CHECK(recipe->events.size() <= 20000, "at most 20000 sounds");
    double sound = 0, end = 0;
    for (const auto& e : recipe->events) {
        ZB_FUZZ_CHECK(std::isfinite(e.start) && e.start >= 0 && std::isfinite(e.length) &&
                          e.length >= 0,
                      "each sound has a real start and length");
        sound += e.length + e.envelope.release;
        end = std::fmax(end, e.start + e.length + e.envelope.release);
    }
    if (sound > 4 || end > 8 || recipe->length > 8) return 0;
    auto samples = zb::synth::Render(*recipe, &error);
    if (!samples) {
        ZB_FUZZ_CHECK(!error.empty(), "a render that fails says why");
        return 0;
    }
    const double seconds = static_cast<double>(samples->size()) / recipe->sampleRate;
    ZB_FUZZ_CHECK(seconds <= 60.5, "a clip is at most 60 s, got " + std::to_string(seconds));
    return 0;
}
