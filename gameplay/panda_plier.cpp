// Plier extraction: the pliers come in from the tool panel; held over a
// damaged tooth they snap to a fixed grip, wiggle it loose while the patient
// shakes, and throw it out of the mouth. The last tooth sends the pliers
// away and brings in the tray of replacement teeth.
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "menus/setting_handler.h"
#include "platform/core/world.h"
#include "platform/services/random.h"
#include "platform/tween/tweens.h"

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr zb::Vec3 kPanelAway{-16.48f, 0, 0};
constexpr zb::Vec3 kPliersIn{6.91f, -2.62f, 0};
constexpr zb::Vec3 kPliersOut{14.27f, -1.7f, 0};
constexpr zb::Vec3 kTrayIn{-6.16f, 0, 0};
// Where the pliers' jaws hold each damaged tooth.
constexpr zb::Vec3 kGripTooth1{1.601f, -1.8f, 0};
constexpr zb::Vec3 kGripTooth2{-1.257f, -2.376f, 0};
// Where each pulled tooth is thrown, local to the patient.
constexpr zb::Vec3 kThrowTooth1{4.06f, -2.79f, 0};
constexpr zb::Vec3 kThrowTooth2{-3.93f, -0.74f, 0};
constexpr float kStep = 0.8f;
// The lower arm goes behind the tooth while it grips, and back in front.
constexpr int kArmBehindTooth = 8;
constexpr int kArmInFront = 15;

constexpr zb::Vec3 Turn(float degrees) {
    return {0, 0, degrees};
}

void SetSortingOrder(zb::Object* o, int order) {
    if (!o) return;
    if (auto* sr = o->GetComponent<zb::SpriteRenderer>()) sr->sortingOrder = order;
}

// A scripted animation: each step starts a tween, and the next step begins
// when that tween completes (or, with `nextAtStart`, as soon as it starts).
// A step that starts no tween hands over at once.
struct ScriptStep {
    std::function<zb::TweenRef()> run;
    bool nextAtStart = false;
};
using Script = std::shared_ptr<const std::vector<ScriptStep>>;

void RunScript(const Script& script, size_t i = 0) {
    for (; i < script->size(); ++i) {
        zb::TweenRef tween = (*script)[i].run();
        if (!tween.alive()) continue;
        auto next = [script, i] { RunScript(script, i + 1); };
        if ((*script)[i].nextAtStart)
            tween.OnStart(next);
        else
            tween.OnComplete(next);
        return;
    }
}

Script MakeScript(std::vector<ScriptStep> steps) {
    return std::make_shared<const std::vector<ScriptStep>>(std::move(steps));
}

} // namespace

void PandaManager::Plier() {
    if (SettingHandler::isDrag) return;
    steps::Play("Click");
    auto& tw = world().tweens();
    if (plierGrid) {
        if (auto* sr = plierGrid->GetComponent<zb::SpriteRenderer>()) tw.Fade(*sr, 0.5f, 1);
        steps::SetAnimator(plierGrid, false);
        steps::SetCollider(plierGrid, false);
    }
    if (grid) tw.Move(*grid, kPanelAway, 1).SetLink(*this);
    steps::Stop("Back Swipe");
    if (plier) tw.Move(*plier, kPliersIn, 1).SetLink(*this);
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

    if (tooth->name() == "damage teeth 2") {
        steps::SetActive(upperIndi, false);
        DragObject = nullptr;
        ExtractDamageTeeth2(*tooth);
    } else if (tooth->name() == "damage teeth 1") {
        DragObject = nullptr;
        steps::SetActive(upperIndi, false);
        ExtractDamageTeeth1(*tooth);
    }
}

void PandaManager::ExtractDamageTeeth2(Object& tooth) {
    extracting_ = true;
    auto& tw = world().tweens();
    Object* t = &tooth;
    Object* upper = plier->GetChild(0);
    Object* lower = plier->GetChild(1);
    RunScript(MakeScript({
        {[=, this, &tw] { return tw.Move(*plier, kGripTooth2, 1).SetLink(*this); }},
        {[=, this, &tw] {
            SettingHandler::isDrag = true;
            SetSortingOrder(lower, kArmBehindTooth);
            return tw.LocalRotate(*upper, Turn(-5), kStep).SetLink(*this);
        }},
        {[=, this, &tw] {
            steps::Play("Plier");
            return tw.LocalRotate(*lower, Turn(5), kStep).SetLink(*this);
        }},
        {[=, this, &tw] {
            t->SetParent(plier, true);
            steps::Play("Plier");
            return tw.Rotate(*plier, Turn(7), kStep).SetLink(*this);
        }},
        {[=, this, &tw] {
            steps::Play("Plier");
            return tw.Rotate(*plier, Turn(-7), kStep).SetLink(*this);
        }},
        {[=, this, &tw] {
            ShakeBody({3, -4, 2, -1, 0});
            return tw.Rotate(*plier, Turn(7), kStep).SetLink(*this);
        }},
        {[=, this, &tw] { return tw.Rotate(*plier, Turn(-7), kStep).SetLink(*this); }},
        {[=, this] {
            SetSortingOrder(lower, kArmInFront);
            return PullTooth(*t, kThrowTooth2);
        }},
        // The pliers keep their last turn of -7 degrees.
        {[=, this] {
            EndExtraction(*t);
            return zb::TweenRef{};
        }},
    }));
}

void PandaManager::ExtractDamageTeeth1(Object& tooth) {
    extracting_ = true;
    auto& tw = world().tweens();
    Object* t = &tooth;
    Object* upper = plier->GetChild(0);
    Object* lower = plier->GetChild(1);
    RunScript(MakeScript({
        // The pliers turn over for the upper tooth while they travel.
        {[=, this, &tw] { return tw.Move(*plier, kGripTooth1, 1).SetLink(*this); }, true},
        {[=, this, &tw] {
            SettingHandler::isDrag = true;
            return tw.Rotate(*plier, Turn(180), kStep).SetLink(*this);
        }},
        {[=, this, &tw] {
            SetSortingOrder(lower, kArmBehindTooth);
            return tw.LocalRotate(*upper, Turn(-5), kStep).SetLink(*this);
        }},
        {[=, this, &tw] { return tw.LocalRotate(*lower, Turn(10), kStep).SetLink(*this); }},
        {[=, this, &tw] {
            t->SetParent(plier, true);
            steps::Play("Plier");
            return tw.Rotate(*plier, Turn(185), kStep).SetLink(*this);
        }},
        {[=, this, &tw] {
            ShakeBody({2, -3, -2, 3, 0});
            return tw.Rotate(*plier, Turn(175), kStep).SetLink(*this);
        }},
        {[=, this, &tw] {
            steps::Play("Plier");
            return tw.Rotate(*plier, Turn(185), kStep).SetLink(*this);
        }},
        {[=, this, &tw] { return tw.Rotate(*plier, Turn(175), kStep).SetLink(*this); }},
        {[=, this] { return PullTooth(*t, kThrowTooth1); }},
        {[=, this, &tw] {
            SetSortingOrder(lower, kArmInFront);
            tw.Rotate(*plier, Turn(0), kStep).SetLink(*this);
            EndExtraction(*t);
            return zb::TweenRef{};
        }},
    }));
}

void PandaManager::ShakeBody(std::vector<float> angles) {
    Object* body = Body();
    if (!body) return;
    static constexpr float kSeconds[] = {0.2f, 0.3f, 0.2f, 0.8f, 0.2f};
    auto& tw = world().tweens();
    std::vector<ScriptStep> turns;
    for (size_t i = 0; i < angles.size() && i < std::size(kSeconds); ++i)
        turns.push_back({[=, this, &tw] {
            return tw.Rotate(*body, Turn(angles[i]), kSeconds[i]).SetLink(*this);
        }});
    RunScript(MakeScript(std::move(turns)));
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
    SettingHandler::isDrag = false;
    extracting_ = false;
    plier->SetPosition(my_pos);
    steps::SetActive(endParticles, false);
    if (!damagedTeeths.empty()) return;

    steps::SetActive(endParticles, true);
    steps::Play("Task Complete");
    world().tweens().Move(*plier, kPliersOut, 1).SetLink(*this).OnComplete([this] {
        if (Tray) world().tweens().Move(*Tray, kTrayIn, 1).SetLink(*this);
        // The tray's teeth are live while the tray still slides in.
        if (trayColl)
            for (Object* child : trayColl->children())
                steps::SetCollider(child, true);
    });
}
