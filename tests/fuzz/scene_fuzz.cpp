// A scene file, then three frames of play with a press, a drag and a release.
// Any file must either load or give a SceneError; no file may crash the game
// or end it some other way (a stray exception is a crash here).
#include "fuzz/fuzz_target.h"
#include "game/register_game.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"
#include "platform/sdk/local_ads.h"

#include <string>
#include <vector>

namespace {

const std::string kScenes = std::string(ZB_CONTENT_DIR) + "/scenes";

const zb::Registry& GameRegistry() {
    static const zb::Registry registry = [] {
        zb::Registry r;
        RegisterGameTypes(r);
        return r;
    }();
    return registry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    zb::WorldConfig config;
    config.registry = &GameRegistry();
    // A scene that asks for another build index gets the real one.
    config.buildList = {kScenes + "/main_menu.json", kScenes + "/loading.json",
                        kScenes + "/selection.json", kScenes + "/treatment.json"};
    config.soundsDir = ZB_SOUNDS_DIR;
    zb::Backends backends;
    backends.ads = zb::MakeLocalAdNetwork({});
    {
        zb::World world(std::move(config), std::move(backends));
        try {
            zb::SceneLoader::LoadText(world, text, "fuzz.json", kScenes);
            using T = zb::InputEvent::Type;
            const zb::InputEvent events[] = {
                {T::Down, 680, 384}, {T::Move, 300, 500}, {T::Up, 300, 500}};
            for (const zb::InputEvent& e : events) {
                world.input().Push(e);
                world.Step(1.0 / 60.0);
            }
        } catch (const zb::SceneError& e) {
            const std::string what = e.what();
            ZB_FUZZ_CHECK(!what.empty(), "a load error says what is wrong");
        }
    }
    return 0;
}
