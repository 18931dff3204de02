// Scene files: a good file is built with its references; a bad one gives one
// error naming the file, the object and the field, and leaves nothing behind.
#include "platform/render/button.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/timers.h"
#include "platform/tween/tweens.h"
#include "support/engine_world.h"
#include "support/probe.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using zbtest::Keeper;
using zbtest::Probe;
using Json = nlohmann::json;

// A component that cannot work without its reference.
class Needy : public zb::Component {
public:
    // Stays null when a scene leaves the field out, so only the loader's check on required fields
    // can catch it.
    zb::Object* must = nullptr;
    static void Register(zb::Registry& r) {
        // Required() covers both a missing "must" and an explicit null; the two Needy cases below
        // expect the same "required, but not set" for each.
        r.Add<Needy>("Needy").Field("must", &Needy::must).Required();
    }
};

// Each test gets its own world and registry. The types are registered before a load because scene
// files refer to components by their registered names.
struct SceneFiles : ::testing::Test {
    SceneFiles() {
        Probe::Register(t.registry);
        Keeper::Register(t.registry);
    }
    // The pointer is static and outlives the world. This body runs before the member t is
    // destroyed, so the next test never starts with a pointer into a dead world.
    ~SceneFiles() override { Keeper::instance = nullptr; }
    zbtest::EngineWorld t;
};

TEST_F(SceneFiles, BuildsObjectsComponentsAndReferences) {
    // The references cross the tree: the probe on "button" points at "kid" under the other root,
    // and the button's calls target the very object that holds them. Ids, written with a leading
    // #, are what tie them together.
    Json doc = Json::parse(R"({"objects": [
      {"id": "root", "name": "Root", "position": [1, 2, 0], "children": [
        {"id": "kid", "name": "Kid", "active": false,
         "components": [{"type": "ParticleSystem", "rate": 5}]}]},
      {"id": "button", "name": "Button", "components": [
        {"type": "Probe", "tag": "hello", "other": "#kid"},
        {"type": "Button", "onClick": [{"target": "#button", "method": "Ping"},
                                        {"target": "#button", "method": "Count", "int": 3}]},
        {"type": "SpriteRenderer", "enabled": false, "color": "#ff000080"}]}
    ]})");
    auto roots = zb::SceneLoader::LoadJson(t.w(), doc, "inline.json");
    // Only the top-level objects are returned, so two and not three; the child is looked up by its
    // path of names.
    ASSERT_EQ(roots.size(), 2u);
    zb::Object* kid = t.w().Find("Root/Kid");
    ASSERT_NE(kid, nullptr);
    EXPECT_FALSE(kid->activeInHierarchy());
    EXPECT_FLOAT_EQ(kid->GetComponent<zb::ParticleSystem>()->rate, 5);
    auto* probe = roots[1]->GetComponent<Probe>();
    EXPECT_EQ(probe->tag, "hello");
    EXPECT_EQ(probe->other, kid);
    auto* button = roots[1]->GetComponent<zb::Button>();
    ASSERT_EQ(button->onClick.size(), 2u);
    EXPECT_EQ(button->onClick[1].target, roots[1]);
    EXPECT_EQ(button->onClick[1].arg, zb::ButtonCall::Arg::Int);
    EXPECT_EQ(button->onClick[1].intValue, 3);
    auto* sprite = roots[1]->GetComponent<zb::SpriteRenderer>();
    EXPECT_FALSE(sprite->enabled());
    // The last hex pair is alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(sprite->color.a, 128 / 255.0f, 1e-6);
}

TEST_F(SceneFiles, ABadFileNamesFileObjectAndFieldAndLoadsNothing) {
    struct Case {
        const char* what;
        const char* json;
        // Every string here must appear in the one error message. Quotes are part of the match, so
        // 'A/B' checks the whole path and not just a name.
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"unknown type",
         R"({"objects": [{"name": "A", "children": [{"name": "B",
            "components": [{"type": "Wobbler"}]}]}]})",
         {"bad.json", "'A/B'", "unknown component type 'Wobbler'"}},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
         {"bad.json", "'A'", "Probe", "'colour'", "unknown field"}},
        {"wrong kind",
         R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer",
            "sortingOrder": "high"}]}]})",
         {"'A'", "SpriteRenderer", "'sortingOrder'", "expected an integer, got a string"}},
        {"dangling reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe",
            "other": "#nobody"}]}]})",
         {"'A'", "Probe", "'other'", "dangling reference '#nobody'"}},
        {"misspelt button operation",
         R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe"},
            {"type": "Button", "onClick": [{"target": "#a", "method": "Pnig"}]}]}]})",
         {"'A'", "Button", "'onClick'", "no operation 'Pnig' on 'A' (Probe, Button)"}},
        {"duplicate id",
         R"({"objects": [{"id": "x", "name": "A"}, {"id": "x", "name": "B"}]})",
         {"'B'", "'id'", "duplicate id 'x'"}},
        {"component of the wrong type",
         R"({"objects": [{"id": "p", "name": "P"},
            {"name": "A", "components": [{"type": "Probe", "sparkle": "#p"}]}]})",
         {"'A'", "Probe", "'sparkle'", "no component of the referenced type"}},
    };
    for (const Case& c : cases) {
        // All cases share one world, so the count is taken afresh for each; objects left by a
        // failed load would show as a difference.
        size_t before = t.w().AllObjects().size();
        try {
            // The case texts are well-formed JSON, so parsing succeeds here and the errors come
            // from building the scene. An exception other than SceneError would leave the loop and
            // fail the test.
            zb::SceneLoader::LoadJson(t.w(), Json::parse(c.json), "bad.json");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const zb::SceneError& e) {
            for (const auto& m : c.mentions)
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos)
                    << c.what << ": '" << e.what() << "' should mention " << m;
        }
        // In the duplicate id case the fault lies in the second object, and the first must not
        // remain either.
        EXPECT_EQ(t.w().AllObjects().size(), before) << c.what << ": nothing stays";
    }
}

// Files that used to end the game (std::terminate, or a null reference bound
// in the main menu): each is one load error, with file, object and field.
TEST_F(SceneFiles, NoFileEndsTheGameEveryFailureIsALoadError) {
    Needy::Register(t.registry);
    auto dir = std::filesystem::temp_directory_path() / "zb_scene_range_test";
    std::filesystem::create_directories(dir / "prefabs");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any load reads it.
    std::ofstream(dir / "prefabs" / "huge.json")
        << R"({"objects": [{"name": "a", "position": [1e400, 0, 0]}]})";

    struct Case {
        const char* what;
        // An owning string, unlike the table above, because the nested case builds its text at run
        // time.
        std::string text;
        std::vector<std::string> mentions;
    };
    // The limits fail at different stages. 1e400 exceeds a double (about 1.8e308), so the parser
    // rejects it and no object can be named. 1e39 fits a double but not a float (about 3.4e38), so
    // it parses and the error can name object and field. 18446744073709551615 is 2^64-1, which
    // parses as unsigned and is then refused for the field.
    const Case cases[] = {
        {"a number beyond double range",
         R"({"objects":[{"name":"a","position":[1e400,0,0]}]})",
         {"bad.json", "not valid JSON", "number overflow"}},
        {"a number beyond float range",
         R"({"objects":[{"name":"a","position":[1e39,0,0]}]})",
         {"bad.json", "'a'", "'position'", "entry 0", "out of range"}},
        {"a float field beyond float range",
         R"({"objects":[{"name":"a","components":[{"type":"ParticleSystem","rate":-1e39}]}]})",
         {"'a'", "ParticleSystem", "'rate'", "out of range"}},
        {"an integer beyond 64 bits",
         R"({"objects":[{"name":"a","components":[{"type":"SpriteRenderer",
             "sortingOrder":18446744073709551615}]}]})",
         {"'a'", "SpriteRenderer", "'sortingOrder'", "out of range"}},
        {"a prefab that holds a number beyond double range",
         R"({"objects":[{"name":"a","children":[{"prefab":"prefabs/huge.json"}]}]})",
         {"prefabs/huge.json", "not valid JSON"}},
        {"a required reference left out",
         R"({"objects": [{"name": "A", "children": [{"name": "B",
             "components": [{"type": "Needy"}]}]}]})",
         {"bad.json", "'A/B'", "Needy", "'must'", "required, but not set"}},
        {"a required reference set to null",
         R"({"objects": [{"name": "Again", "components": [{"type": "Needy", "must": null}]}]})",
         {"'Again'", "Needy", "'must'", "required, but not set"}},
        {"children nested without end",
         [] {
             std::string s = R"({"objects": [)";
             for (int i = 0; i < 200; ++i)
                 s += R"({"name": "n", "children": [)";
             // Closes each array and object opened above, so the text is valid JSON and only its
             // depth can be refused.
             for (int i = 0; i < 200; ++i)
                 s += "]}";
             return s + "]}";
         }(),
         {"nested too deeply"}},
    };
    for (const Case& c : cases) {
        size_t before = t.w().AllObjects().size();
        try {
            // Takes raw text, so parse errors must also arrive as SceneError. The last argument is
            // the folder in which "prefabs/huge.json" is found.
            zb::SceneLoader::LoadText(t.w(), c.text, "bad.json", dir.string());
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const zb::SceneError& e) {
            for (const auto& m : c.mentions)
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos)
                    << c.what << ": '" << e.what() << "' should mention " << m;
        }
        EXPECT_EQ(t.w().AllObjects().size(), before) << c.what << ": nothing stays";
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SceneFiles, PrefabsShareIdsWithTheirScene) {
    auto dir = std::filesystem::temp_directory_path() / "zb_scene_prefab_test";
    std::filesystem::create_directories(dir / "prefabs");
    // The prefab refers to "#outer", which it does not define itself; the id exists only in the
    // scene that includes it.
    std::ofstream(dir / "prefabs" / "part.json") << R"({"objects": [{"id": "inner", "name": "Inner",
        "components": [{"type": "Probe", "other": "#outer"}]}]})";
    std::ofstream(dir / "scene.json") << R"({"objects": [{"id": "outer", "name": "Outer",
        "children": [{"prefab": "prefabs/part.json"}]}]})";
    zb::SceneLoader::LoadFile(t.w(), (dir / "scene.json").string());
    // The prefab's object hangs directly under the object that lists it, with no extra level in
    // the path.
    zb::Object* inner = t.w().Find("Outer/Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetComponent<Probe>()->other, t.w().Find("Outer"));

    // The path climbs out of the scene's folder, and the load must end in a SceneError.
    std::ofstream(dir / "escape.json") << R"({"objects": [{"prefab": "../../etc/passwd"}]})";
    EXPECT_THROW(zb::SceneLoader::LoadFile(t.w(), (dir / "escape.json").string()), zb::SceneError);
    std::filesystem::remove_all(dir);
}

TEST_F(SceneFiles, SurvivorsStayAcrossLoadsAndACopyDestroysItself) {
    auto dir = std::filesystem::temp_directory_path() / "zb_scene_survive_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.json") << R"({"objects": [
        {"name": "Keeper", "components": [{"type": "Keeper", "value": 1}]},
        {"name": "Local", "components": [{"type": "Probe"}]}]})";
    std::ofstream(dir / "b.json") << R"({"objects": [
        {"name": "Keeper", "components": [{"type": "Keeper", "value": 2}]}]})";
    // The build list is given when a world is made, so this test uses its own world and registers
    // the types again. Index 0 is a.json and 1 is b.json.
    zbtest::TestWorldOptions opts;
    opts.buildList = {(dir / "a.json").string(), (dir / "b.json").string()};
    zbtest::EngineWorld w(opts);
    Probe::Register(w.registry);
    Keeper::Register(w.registry);
    w.w().scenes().LoadNow(0);
    zb::Object* local = w.w().Find("Local");
    ASSERT_NE(local, nullptr);
    bool called = false;
    // This tween lasts 5 s and the Invoke below waits 1 s, so both are still outstanding when the
    // scene changes a step later.
    w.w().tweens().Move(*local, {1, 1, 0}, 5).OnComplete([&] { called = true; });
    local->GetComponent<Probe>()->Invoke("Ping", 1);
    w.Step();
    w.w().scenes().LoadScene(1);
    w.Step();
    EXPECT_EQ(w.w().scenes().activeSceneIndex(), 1);
    ASSERT_NE(Keeper::instance, nullptr);
    // The value tells the two apart: 1 comes from a.json, 2 from the copy in b.json.
    EXPECT_EQ(Keeper::instance->value, 1) << "the first keeper survives";
    int keepers = 0;
    for (zb::Object* o : w.w().AllObjects())
        keepers += o->name() == "Keeper";
    EXPECT_EQ(keepers, 1) << "the copy destroyed itself";
    EXPECT_EQ(w.w().Find("Local"), nullptr);
    EXPECT_EQ(w.w().tweens().active(), 0u);
    EXPECT_EQ(w.w().timers().pending(), 0u);
    // Six seconds outlast the 5 s tween, so a completion that had survived the scene change would
    // have run by now.
    w.Run(6);
    EXPECT_FALSE(called);
    // Here the keeper belongs to the local world, which is destroyed before the fixture's
    // destructor runs, so the pointer is cleared first.
    Keeper::instance = nullptr;
    std::filesystem::remove_all(dir);
}

} // namespace
