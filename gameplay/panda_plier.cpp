// Plier extraction: the pliers come in from the tool panel; held over a
// damaged tooth they snap to a fixed grip, wiggle it loose while the patient
// shakes, and throw it out of the mouth. The last tooth sends the pliers
// away and brings in the tray of replacement teeth.
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "gameplay/treatment_layout.h"
#include "platform/core/world.h"
#include "platform/services/random.h"
#include "platform/tween/timeline.h"
#include "platform/tween/tweens.h"
#include "services/game_state.h"

#include <iterator>
#include <string>
#include <vector>

// Each damaged tooth has its own script on one skeleton: the pliers travel to
// the grip, open their arms, grip and wiggle the tooth four times (the body
// shaking from one of the wiggles on), pull it out and throw it.
struct PlierExtraction {
    // The tooth it pulls: its entry in `damagedTeeths` as the scene lists it.
    int tooth;
    zb::Vec3 grip;
    // The next step begins as the approach starts, not when it ends.
    bool turnsWhileApproaching;
    // The pliers turn over first (to this angle), or not.
    bool turnsOver;
    float turnOver;
    float lowerArm;
    // "Plier" as the lower arm opens.
    bool soundAtLowerArm;
    float wiggles[4];
    // "Plier" at each wiggle (the first wiggle is the grip).
    bool soundAtWiggle[4];
    // The wiggle the body's shake starts with, and its angles.
    int shakeAtWiggle;
    float shake[5];
    // The lower arm comes back in front as the pull starts, or after the jump.
    bool armInFrontAtPull;
    // Where the tooth is thrown, local to the patient.
    zb::Vec3 throwTo;
    // The pliers turn back to 0 afterwards, or keep their last angle.
    bool straightensAfter;
};

namespace {

constexpr zb::Vec3 Turn(float degrees) {
    return {0, 0, degrees};
}

constexpr float kStep = 0.8f;
constexpr float kUpperArm = -5;

constexpr PlierExtraction kExtractions[] = {
    {.tooth = 1, // "damage teeth 2", the lower one
     .grip = {-1.257f, -2.376f, 0},
     .turnsWhileApproaching = false,
     .turnsOver = false,
     .turnOver = 0,
     .lowerArm = 5,
     .soundAtLowerArm = true,
     .wiggles = {7, -7, 7, -7},
     .soundAtWiggle = {true, true, false, false},
     .shakeAtWiggle = 2,
     .shake = {3, -4, 2, -1, 0},
     .armInFrontAtPull = true,
     .throwTo = {-3.93f, -0.74f, 0},
     .straightensAfter = false},
    // The upper tooth: the pliers turn over for it while they travel.
    {.tooth = 0, // "damage teeth 1"
     .grip = {1.601f, -1.8f, 0},
     .turnsWhileApproaching = true,
     .turnsOver = true,
     .turnOver = 180,
     .lowerArm = 10,
     .soundAtLowerArm = false,
     .wiggles = {185, 175, 185, 175},
     .soundAtWiggle = {true, false, true, false},
     .shakeAtWiggle = 1,
     .shake = {2, -3, -2, 3, 0},
     .armInFrontAtPull = false,
     .throwTo = {4.06f, -2.79f, 0},
     .straightensAfter = true},
};

} // namespace

void PandaManager::Plier() {
    if (GameState::Of(world()).isDrag()) return;
    steps::Play(world(), "Click");
    steps::UseUpButton(world(), plierGrid);
    auto& tw = world().tweens();
    if (grid) tw.Move(*grid, layout::kPanelAway, 1).SetLink(*this);
    steps::Stop(world(), "Back Swipe");
    if (plier) BringIn(*plier);
}

void PandaManager::PlierContact() {
    // As the body's child the pliers follow it when it shakes.
    Object* body = Body();
    if (body && plier->parent() != body) plier->SetParent(body, true);
    if (damagedTeeths.empty()) return;
    auto& rnd = world().random();
    randomTeeth = rnd.Range(0, static_cast<int>(damagedTeeths.size()));
    randomPlace = rnd.Range(0, static_cast<int>(placingPoints.size()));
    Object* tooth = damagedTeeths[randomTeeth];
    if (!tooth || !steps::Touching(plierColl, tooth)) return;

    for (const PlierExtraction& script : kExtractions) {
        const size_t entry = static_cast<size_t>(script.tooth);
        if (entry >= plierScriptTeeth_.size() || plierScriptTeeth_[entry] != tooth) continue;
        steps::SetActive(upperIndi, false);
        DragObject = nullptr;
        Extract(*tooth, script);
        return;
    }
}

void PandaManager::Extract(Object& tooth, const PlierExtraction& script) {
    extracting_ = true;
    auto& tw = world().tweens();
    Object* t = &tooth;
    Object* upper = plier->GetChild(0);
    Object* lower = plier->GetChild(1);
    const PlierExtraction* s = &script;
    std::vector<zb::TimelineStep> steps;
    steps.push_back({[=, this, &tw] { return tw.Move(*plier, s->grip, 1).SetLink(*this); },
                     s->turnsWhileApproaching});
    if (s->turnsOver)
        steps.push_back({[=, this, &tw] {
            extraction_ = world().modal().Hold("plier extraction");
            return tw.Rotate(*plier, Turn(s->turnOver), kStep).SetLink(*this);
        }});
    steps.push_back({[=, this, &tw] {
        if (!s->turnsOver) extraction_ = world().modal().Hold("plier extraction");
        steps::SetSortingOrder(lower, layout::kArmBehindTooth);
        return tw.LocalRotate(*upper, Turn(kUpperArm), kStep).SetLink(*this);
    }});
    steps.push_back({[=, this, &tw] {
        if (s->soundAtLowerArm) steps::Play(world(), "Plier");
        return tw.LocalRotate(*lower, Turn(s->lowerArm), kStep).SetLink(*this);
    }});
    for (int i = 0; i < 4; ++i)
        steps.push_back({[=, this, &tw] {
            if (i == 0) t->SetParent(plier, true);
            if (s->soundAtWiggle[i]) steps::Play(world(), "Plier");
            if (i == s->shakeAtWiggle) ShakeBody(s->shake);
            return tw.Rotate(*plier, Turn(s->wiggles[i]), kStep).SetLink(*this);
        }});
    steps.push_back({[=, this] {
        if (s->armInFrontAtPull) steps::SetSortingOrder(lower, layout::kArmInFront);
        return PullTooth(*t, s->throwTo);
    }});
    steps.push_back({[=, this, &tw] {
        if (!s->armInFrontAtPull) steps::SetSortingOrder(lower, layout::kArmInFront);
        if (s->straightensAfter) tw.Rotate(*plier, Turn(0), kStep).SetLink(*this);
        EndExtraction(*t);
        return zb::TweenRef{};
    }});
    zb::RunTimeline(std::move(steps));
}

void PandaManager::ShakeBody(const float (&angles)[5]) {
    Object* body = Body();
    if (!body) return;
    static constexpr float kSeconds[] = {0.2f, 0.3f, 0.2f, 0.8f, 0.2f};
    auto& tw = world().tweens();
    std::vector<zb::TimelineStep> turns;
    for (size_t i = 0; i < std::size(kSeconds); ++i)
        turns.push_back({[=, this, &tw] {
            return tw.Rotate(*body, Turn(angles[i]), kSeconds[i]).SetLink(*this);
        }});
    zb::RunTimeline(std::move(turns));
}

zb::TweenRef PandaManager::PullTooth(Object& tooth, const zb::Vec3& jumpTarget) {
    if (Object* patient = Patient()) tooth.SetParent(patient, true);
    steps::SetCollider(plier, false);
    steps::SetCollider(&tooth, false);
    steps::SetAnimator(&tooth, false);
    auto& tw = world().tweens();
    tw.Scale(tooth, 0.4f, 0.5f).SetDelay(0.3f).SetLink(*this);
    // A whole spin, not the shortest way.
    tw.LocalRotate(tooth, Turn(360), kStep, zb::RotateMode::FastBeyond360)
        .SetEase(zb::Ease::Linear)
        .SetLink(*this);
    return tw.LocalJump(tooth, jumpTarget, 4, 1, 1).SetEase(zb::Ease::Linear).SetLink(*this);
}

void PandaManager::EndExtraction(Object& tooth) {
    tooth.SetActive(false);
    steps::SetCollider(&tooth, false);
    if (randomTeeth >= 0 && randomTeeth < static_cast<int>(damagedTeeths.size()))
        damagedTeeths.erase(damagedTeeths.begin() + randomTeeth);
    if (randomPlace >= 0 && randomPlace < static_cast<int>(placingPoints.size()))
        placingPoints.erase(placingPoints.begin() + randomPlace);
    // The pliers are live again only while teeth remain: once the last is
    // out they leave, and a child grabbing them on the way would drop them
    // back on the screen for good.
    steps::SetCollider(plier, !damagedTeeths.empty());
    steps::SetAnimator(plier, true);
    extraction_.End();
    extracting_ = false;
    plier->SetPosition(my_pos);
    steps::SetActive(endParticles, false);
    if (!damagedTeeths.empty()) return;

    steps::SetActive(endParticles, true);
    steps::Play(world(), "Task Complete");
    // Closed as they leave: grabbed on the way out they would stay in play.
    SendAway(*plier).OnComplete([this] {
        if (Tray) world().tweens().Move(*Tray, layout::kTrayIn, 1).SetLink(*this);
        // The tray's teeth are live while the tray still slides in.
        if (trayColl)
            for (Object* child : trayColl->children())
                steps::SetCollider(child, true);
    });
}
