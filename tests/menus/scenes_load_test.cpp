// Every scene of the game can be the first one (--scene N) and runs a few
// seconds without an error line; one without a reference it needs is refused.
#include "menus/menu_harness.h"
#include "support/helpers.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"

#include <functional>

namespace zbtest {

TEST(MenuScenes, EachSceneStartsCleanOnItsOwn) {
    for (int scene = 0; scene < 4; ++scene) {
        MenuRun run;
        run.Launch(scene);
        run.Run(1);
        EXPECT_EQ(run.w().log().ErrorCount(), 0) << "scene " << scene;
        for (const auto& l : run.w().log().lines())
            if (l.level == zb::LogLevel::Error) ADD_FAILURE() << l.text;
    }
}

// Each reference a component declares required, left out of the real scene
// that sets it (the main menu without its title crashed the game), is one
// load error naming the file, the object, the component and the field.
TEST(MenuScenes, EveryRequiredReferenceLeftOutIsALoadError) {
    const std::string scenes = BuildTreeContent().scenes();
    int cases = 0;
    for (const char* file :
         {"main_menu.json", "loading.json", "selection.json", "treatment.json"}) {
        const nlohmann::json scene = nlohmann::json::parse(ReadFile(scenes + "/" + file));
        // Every (object list, object, component) of the file, depth first.
        std::vector<std::vector<std::string>> paths; // JSON pointers to components
        std::function<void(const nlohmann::json&, const std::string&)> walk =
            [&](const nlohmann::json& objects, const std::string& at) {
                for (size_t i = 0; i < objects.size(); ++i) {
                    const std::string o = at + "/" + std::to_string(i);
                    const nlohmann::json& object = objects[i];
                    if (object.contains("components"))
                        for (size_t c = 0; c < object["components"].size(); ++c)
                            paths.push_back(
                                {o + "/components/" + std::to_string(c), object.value("name", "")});
                    if (object.contains("children")) walk(object["children"], o + "/children");
                }
            };
        walk(scene["objects"], "/objects");
        TestWorld t;
        for (const auto& p : paths) {
            const nlohmann::json& component = scene[nlohmann::json::json_pointer(p[0])];
            const zb::TypeInfo* type = t.registry.Find(component.value("type", ""));
            if (!type) continue;
            for (const zb::FieldInfo& field : type->fields) {
                if (!field.required || !component.contains(field.name)) continue;
                ++cases;
                nlohmann::json broken = scene;
                broken[nlohmann::json::json_pointer(p[0])].erase(field.name);
                const std::string what =
                    std::string(file) + " without " + type->name + "." + field.name;
                try {
                    zb::SceneLoader::LoadText(t.w(), broken.dump(), file, scenes);
                    ADD_FAILURE() << what << ": loaded";
                } catch (const zb::SceneError& e) {
                    const std::string message = e.what();
                    for (const std::string& m :
                         {std::string(file), "'" + p[1] + "'", "component " + type->name,
                          "field '" + field.name + "'", std::string("required")})
                        EXPECT_NE(message.find(m), std::string::npos)
                            << what << ": '" << message << "' should name " << m;
                }
            }
        }
    }
    EXPECT_GE(cases, 3) << "the menu's title and Play button, and the loading bar, are required";
}

} // namespace zbtest
