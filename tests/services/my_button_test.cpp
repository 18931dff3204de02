// Sprite buttons: a press on the collider sends the authored operation to
// every receiver on the target, with the integer unless it is -1; a binding
// that could not run is refused at load.
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"
#include "platform/time/time.h"
#include "services/my_button.h"
#include "support/probe.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

using zbtest::Probe;

// A button on a 2x2 collider at the origin aimed at an object with two probes,
// built from scene data as the game's buttons are.
struct SpriteButton : ::testing::Test {
    // The type has to be registered before Build runs, since the scene data names its components
    // as the string "Probe".
    SpriteButton() { Probe::Register(t.registry); }
    // With withTarget false the targetObject key is left out altogether; the target object is
    // still built, so its probes exist but nothing points the button at them.
    void Build(const std::string& method, int parameter, bool withTarget = true) {
        nlohmann::json button = {
            {"type", "MyButton"}, {"methodName", method}, {"parameterInt", parameter}};
        if (withTarget) button["targetObject"] = "#target";
        const nlohmann::json doc = {
            {"objects",
             {{{"id", "target"},
               {"name", "PandaManager"},
               {"components",
                {{{"type", "Probe"}, {"tag", "a"}}, {{"type", "Probe"}, {"tag", "b"}}}}},
              {{"id", "button"},
               {"name", "plierBtn"},
               {"components", {{{"type", "BoxCollider2D"}, {"size", {2, 2}}}, button}}}}}};
        zb::SceneLoader::LoadJson(t.w(), doc, "buttons.json");
        // These pointers belong to the world. They hold until Clear destroys the target, and the
        // next Build replaces them.
        probes = t.w().Find("PandaManager")->GetComponents<Probe>();
        t.Step();
    }
    void Clear() {
        // Both objects go before another Build in the same test, so that Find("PandaManager") can
        // only return the newly loaded target.
        for (const char* name : {"PandaManager", "plierBtn"})
            if (zb::Object* o = t.w().Find(name)) t.w().Destroy(*o);
        t.Step();
        // ErrorCount then starts from zero for the next case instead of adding up over the cases.
        t.log().Clear();
    }
    // Press and release are each followed by a step, so they are handled in separate frames.
    void Tap() {
        t.DownAt({0, 0, 0});
        t.Step();
        t.UpAt({0, 0, 0});
        t.Step();
    }
    zbtest::TestWorld t;
    std::vector<Probe*> probes;
};

TEST_F(SpriteButton, OnlyMinusOneSuppressesTheArgument) {
    struct Case {
        const char* method;
        int parameter;
        // Expected on each probe, not summed over both.
        int intCalls, pings, lastInt;
    };
    // Count with 0 must run, which shows that 0 is a real argument and not "none". Ping with 5
    // must run too: a method without a parameter is called and the integer is dropped.
    for (const Case& c : {Case{"Count", 0, 1, 0, 0}, Case{"Count", 3, 1, 0, 3},
                          Case{"Ping", -1, 0, 1, 0}, Case{"Ping", 5, 0, 1, 0}}) {
        Build(c.method, c.parameter);
        Tap();
        // Without this check an empty list would skip the loop below and the case would pass
        // untested.
        ASSERT_EQ(probes.size(), 2u);
        for (const Probe* p : probes) {
            EXPECT_EQ(p->intCalls, c.intCalls) << c.method << " " << c.parameter << " " << p->tag;
            EXPECT_EQ(p->pings, c.pings) << c.method << " " << c.parameter << " " << p->tag;
            EXPECT_EQ(p->lastInt, c.lastInt) << c.method << " " << c.parameter;
        }
        EXPECT_EQ(t.log().ErrorCount(), 0) << c.method << " " << c.parameter;
        Clear();
    }
}

// A binding that cannot run is refused when the scene loads, naming the
// file, the object and the field, and nothing of the file stays.
TEST_F(SpriteButton, ABindingThatCannotRunIsALoadError) {
    const std::string where = "buttons.json: object 'plierBtn', component MyButton, field "
                              "'methodName': ";
    struct Case {
        const char* method;
        int parameter;
        bool withTarget;
        std::string error;
    };
    for (const Case& c : {
             Case{"PinPresed", -1, true,
                  "no operation 'PinPresed' on 'PandaManager' (Probe, Probe)"},
             Case{"Count", -1, true,
                  "operation 'Count' of 'PandaManager' (Probe, Probe) needs an int argument"},
             Case{"Ping", -1, false, "operation 'Ping' has no target"},
         }) {
        SCOPED_TRACE(c.method);
        try {
            Build(c.method, c.parameter, c.withTarget);
            ADD_FAILURE() << "loaded";
        } catch (const zb::SceneError& e) {
            EXPECT_EQ(e.what(), where + c.error);
        }
        EXPECT_EQ(t.w().Find("plierBtn"), nullptr);
        EXPECT_EQ(t.w().Find("PandaManager"), nullptr);
    }
}

TEST_F(SpriteButton, TapsArriveWhileGameTimeIsStopped) {
    Build("Count", 2);
    t.w().time().SetTimeScale(0);
    Tap();
    // lastInt starts at 0, so a 2 can only come from the tap.
    for (const Probe* p : probes)
        EXPECT_EQ(p->lastInt, 2);
}

} // namespace
