// Toothpaste and brushing on the real scene.
#include "gameplay/authored_treatment.h"

#include "platform/services/random.h"

#include <algorithm>

namespace authored {
namespace {

TEST(Brushing, TheButtonBringsTheToolsInOnce) {
    Scene s;
    s.Grown();
    PandaManager& m = *s.m;
    s.Tap(m.gridBrush);
    EXPECT_EQ(s.Count("Click"), 1);
    EXPECT_FALSE(ColliderOn(m.gridBrush));
    EXPECT_FALSE(AnimatorOn(m.gridBrush));
    s.t.Run(1);
    EXPECT_EQ(Alpha(m.gridBrush), 0.5f);
    EXPECT_EQ(m.grid->position().x, kPanelAway);
    EXPECT_EQ(m.brush->position(), kBrushRest);
    s.t.Run(1);
    EXPECT_EQ(m.paste->position(), kPasteRest);
    // The used-up button takes no second tap.
    s.Tap(m.gridBrush);
    EXPECT_EQ(s.Count("Click"), 1);
}

TEST(Brushing, ThePasteSqueezedOnTheBrushHeadReadiesTheBrush) {
    Scene s;
    s.ToolsIn();
    PandaManager& m = *s.m;
    EXPECT_FALSE(ColliderOn(m.brush));
    s.PasteOnBrush();
    const int contact = s.t.w().frame();
    EXPECT_EQ(s.StartFrames("Task Complete"), std::vector<int>{contact});
    EXPECT_EQ(m.dragObject(), nullptr);
    EXPECT_FALSE(ColliderOn(m.paste));
    EXPECT_FALSE(m.indicator->activeSelf());
    // Letting go now neither sends the tube back nor plays anything.
    s.t.UpAt(Centre(m.brushColl));
    s.t.Step();
    EXPECT_EQ(s.Count("Hold Releasing"), 0);

    // Tweens started by the contact move in its own frame.
    s.RunToFrame(contact + 59);
    EXPECT_EQ(m.paste->position(), Vec3(3.87f, -1.83f, 0));
    EXPECT_TRUE(ColliderOn(m.mouthColl));
    s.RunToFrame(contact + 59 + 120);
    EXPECT_EQ(m.pasteCream->localScale(), Vec3(1, 1, 1));
    s.RunToFrame(contact + 59 + 179);
    EXPECT_FALSE(ColliderOn(m.brush));
    EXPECT_EQ(s.Count("Task Complete"), 1);
    s.t.Step();
    EXPECT_EQ(m.paste->position(), Vec3(3.45f, -1.65f, 0));
    EXPECT_EQ(s.Count("Task Complete"), 2);
    EXPECT_TRUE(ColliderOn(m.brush));
    EXPECT_TRUE(AnimatorOn(m.brush));
    EXPECT_TRUE(m.endParticles->activeSelf());
    s.t.Run(1);
    EXPECT_EQ(m.paste->position(), Vec3(-12.84f, -1.03f, 0));
}

// The brush held outside the mouth, in the mouth away from the dust, on a
// dust item, and out again.
TEST(Brushing, SoundBubblesAndFoamFollowTheBrushHead) {
    Scene s;
    s.ReadyToBrush();
    PandaManager& m = *s.m;
    const Vec3 grab = Centre(m.brush);
    const Vec3 toFinger = grab - Centre(m.brushColl);
    s.Grab(grab);
    s.DragBy(grab, {-2, 1.5f, 0});
    EXPECT_EQ(s.Count("Tooth Brush Sound"), 0);
    EXPECT_FALSE(m.brushParticles->isPlaying());
    EXPECT_TRUE(m.frontBrush->activeSelf());

    // In the mouth, clear of every dust item.
    const Vec3 mouth = m.openMouth->position();
    s.t.MoveTo(mouth + Vec3{-1.9f, 0, 0} + toFinger);
    s.t.Step(5);
    EXPECT_EQ(s.Count("Tooth Brush Sound"), 1);
    EXPECT_TRUE(m.bubbles->isPlaying());
    EXPECT_TRUE(m.backBrush->activeSelf());
    EXPECT_FALSE(m.frontBrush->activeSelf());
    EXPECT_FALSE(m.brushParticles->isPlaying());

    Object* item = m.dust[0];
    s.t.MoveTo(Centre(item) + toFinger);
    for (int i = 0; i < 200 && Alpha(item) == 1; ++i)
        s.t.Step();
    EXPECT_TRUE(m.brushParticles->isPlaying());

    s.DragBy(grab, {0, 0, 0});
    EXPECT_FALSE(m.brushParticles->isPlaying());
    EXPECT_TRUE(m.frontBrush->activeSelf());
    EXPECT_FALSE(m.backBrush->activeSelf());
    EXPECT_TRUE(m.bubbles->isPlaying());
    const std::vector<Sound> sounds = s.Sounds();
    EXPECT_EQ(sounds.back().op, "stop");
    EXPECT_EQ(sounds.back().name, "Tooth Brush Sound");
}

// The brush asks for the bubbles every frame its head is in the mouth; they
// must flow then, not only once it leaves. The emitter is simulated here as
// a window would draw it.
TEST(Brushing, BubblesFlowWhileTheHeadIsInTheMouth) {
    Scene s;
    s.ReadyToBrush();
    PandaManager& m = *s.m;
    const Vec3 grab = Centre(m.brush);
    const Vec3 toFinger = grab - Centre(m.brushColl);
    s.Grab(grab);
    s.t.MoveTo(m.openMouth->position() + Vec3{-1.9f, 0, 0} + toFinger);
    zb::Random visual(3);
    auto live = [&m] {
        const auto& all = m.bubbles->particles();
        return std::count_if(all.begin(), all.end(), [](const auto& p) { return p.alive; });
    };
    for (int frame = 0; frame < 30; ++frame) {
        s.t.Step();
        m.bubbles->Simulate(1.0 / 60, visual);
    }
    ASSERT_TRUE(m.backBrush->activeSelf()) << "the head is not in the mouth";
    EXPECT_GT(live(), 0) << "after half a second";
    for (int frame = 0; frame < 60; ++frame) {
        s.t.Step();
        m.bubbles->Simulate(1.0 / 60, visual);
    }
    EXPECT_GT(live(), 0) << "after a second and a half";
}

TEST(Brushing, DustFadesOnlyOnTheFramesItIsPickedAndGoesAtTheTenth) {
    Scene s(0, 7);
    s.ReadyToBrush();
    PandaManager& m = *s.m;
    Object* item = m.dust[2];
    const Vec3 grab = Centre(m.brush);
    s.Grab(grab);
    // Down and left of the item, where the head touches no other.
    s.t.MoveTo(grab + (Centre(item) + Vec3{-0.3f, -0.3f, 0} - Centre(m.brushColl)));

    float expected = 1;
    int scrubbed = 0, frames = 0;
    while (scrubbed < 10 && frames++ < 1000) {
        const size_t left = m.dust.size();
        s.t.Step();
        if (m.dust.size() == left && m.dust[m.randomDust] == item) {
            expected -= 0.1f;
            ++scrubbed;
        } else if (m.dust.size() < left) {
            ++scrubbed;
            break;
        }
        EXPECT_EQ(Alpha(item), expected) << "frame " << frames;
        EXPECT_TRUE(m.pasteCream->activeSelf());
    }
    EXPECT_EQ(scrubbed, 10);
    EXPECT_GT(frames, 10); // four items to draw from: not every frame scrubs it
    EXPECT_LE(Alpha(item), 0);
    EXPECT_EQ(std::count(m.dust.begin(), m.dust.end(), item), 0);
    EXPECT_EQ(m.dust.size(), 3u);
    // The blob is gone with the first dust item; the item stays, invisible.
    EXPECT_FALSE(m.pasteCream->activeSelf());
    EXPECT_TRUE(item->activeSelf());
}

TEST(Brushing, TheLastDustItemEndsBrushingAndReadiesThePliers) {
    Scene s;
    s.ReadyToBrush();
    PandaManager& m = *s.m;
    const int before = s.Count("Task Complete");
    s.BrushAway();
    EXPECT_EQ(s.Count("Task Complete"), before + 1);
    EXPECT_EQ(s.Count("Hold Releasing"), 0);
    EXPECT_FALSE(m.bubbles->isPlaying());
    EXPECT_TRUE(m.endParticles->activeSelf());
    EXPECT_FALSE(m.upperIndi->activeSelf());
    EXPECT_TRUE(m.frontBrush->activeSelf());
    EXPECT_FALSE(ColliderOn(m.brush));
    EXPECT_EQ(m.brush->GetComponent<zb::Animator>(), nullptr);
    EXPECT_TRUE(ColliderOn(m.plierGrid));
    EXPECT_TRUE(AnimatorOn(m.plierGrid));
    std::string lastBrushSound;
    for (const Sound& sound : s.Sounds())
        if (sound.name == "Tooth Brush Sound") lastBrushSound = sound.op;
    EXPECT_EQ(lastBrushSound, "stop");

    s.t.Run(1);
    EXPECT_EQ(m.brush->position(), Vec3(15.37f, 0, 0));
    EXPECT_EQ(Alpha(m.plierGrid), 1);
    s.t.Run(1);
    EXPECT_EQ(m.grid->position().x, kPanelIn);
    // The brush is out of play for good.
    m.brush->SetPosition(kBrushRest);
    s.Grab(Centre(m.brush));
    EXPECT_EQ(m.dragObject(), nullptr);
}

} // namespace
} // namespace authored
