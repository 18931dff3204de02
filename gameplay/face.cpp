#include "gameplay/face.h"

#include "gameplay/panda_manager.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/services/random.h"

#include <cstring>

namespace {

bool Playing(const zb::ClipPlayer* clip) {
    return clip && clip->isPlaying();
}

void Play(zb::ClipPlayer* clip) {
    if (clip) clip->Play();
}

void Stop(zb::ClipPlayer* clip) {
    if (clip && clip->isPlaying()) clip->Stop();
}

// A looped expression shown exactly while `on` holds.
void Hold(zb::ClipPlayer* clip, bool on) {
    if (!clip || on == clip->isPlaying()) return;
    on ? clip->Play() : clip->Stop();
}

} // namespace

void Face::Start() {
    if (auto* m = world().FindComponent<PandaManager>()) manager_ = m->id();
    untilBlink_ = world().visualRandom().Range(blinkAfterMin, blinkAfterMax);
}

void Face::AdvanceVisual(double dt) {
    const PandaManager* m = world().Resolve<PandaManager>(manager_);
    const PandaTool* row = m ? m->CurrentRow() : nullptr;
    if (row) {
        const int at = static_cast<int>(row - m->tools.data());
        // An open board holds the treatment on the puzzle's row, before the
        // scanner's: a board opening moves it back (nothing to laugh at), a
        // board closing moves it on (a mended tooth is a phase ended).
        bool laugh = rowSeen_ >= 0 && at > rowSeen_ &&
                     std::strcmp(row->phase, m->tools[rowSeen_].phase) != 0;
        rowSeen_ = at;

        // The last row is the end: the closed mouth smiles as it comes, and
        // the eyes laugh with it.
        const bool finished = row == &m->tools.back();
        Hold(smile, finished);
        const bool smiling = finished && smile && smile->object().activeInHierarchy();
        laugh = laugh || (smiling && !smiled_);
        smiled_ = smiling;
        if (laugh) {
            Stop(blink);
            Play(happy);
        }

        Hold(mouthWide, m->mouthInterior && m->mouthInterior->activeInHierarchy());
        const bool hurts = row->winces && row->winces(*m);
        Hold(wince, hurts);
        if (hurts) {
            Stop(happy);
            Stop(blink);
        }
    }

    // One look of the eyes at a time: shut or laughing eyes do not blink.
    untilBlink_ -= dt;
    if (untilBlink_ <= 0) {
        if (!Playing(wince) && !Playing(happy)) Play(blink);
        untilBlink_ = world().visualRandom().Range(blinkAfterMin, blinkAfterMax);
    }
}

void Face::Register(zb::Registry& registry) {
    registry.Add<Face>("Face")
        .Field("blink", &Face::blink)
        .Field("wince", &Face::wince)
        .Field("happy", &Face::happy)
        .Field("smile", &Face::smile)
        .Field("mouthWide", &Face::mouthWide)
        .Field("blinkAfterMin", &Face::blinkAfterMin)
        .Field("blinkAfterMax", &Face::blinkAfterMax);
}
