/*
 * Keeps a list of live holds and works out from it whether play is locked, paused or muted and who
 * owns the back key. Hold saves and zeroes the time scale or the listener volume for the first
 * taker, and End restores it after the last. A ModalHold carries its id back to End, with a weak
 * pointer that tells whether the Modal still exists.
 */
#include "platform/core/modal.h"

#include "platform/audio/audio_system.h"
#include "platform/time/time.h"

#include <algorithm>

namespace zb {

struct Modal::State {
    struct Entry {
        uint64_t id;
        std::string name;
        unsigned takes;
    };
    Time* time;
    AudioSystem* audio;
    std::vector<Entry> live; // oldest first
    uint64_t next = 1;
    // The values to give back when the last hold that took them ends.
    float savedTimeScale = 1;
    float savedListenerVolume = 1;

    bool Taken(unsigned what) const {
        return std::any_of(live.begin(), live.end(),
                           [what](const Entry& e) { return (e.takes & what) != 0; });
    }
};

Modal::Modal(Time& time, AudioSystem& audio) : state_(std::make_shared<State>()) {
    state_->time = &time;
    state_->audio = &audio;
}

Modal::~Modal() = default;

ModalHold Modal::Hold(std::string name, unsigned takes) {
    State& s = *state_;
    // Asked before this hold joins the list: a second taker finds the scale already 0 and must not
    // save that. If A and then B take the time at scale 0.5, ending A changes nothing and ending B
    // sets 0.5 again.
    if ((takes & kTime) && !s.Taken(kTime)) {
        s.savedTimeScale = s.time->timeScale();
        s.time->SetTimeScale(0);
    }
    if ((takes & kListener) && !s.Taken(kListener)) {
        s.savedListenerVolume = s.audio->listenerVolume();
        s.audio->SetListenerVolume(0);
    }
    const uint64_t id = s.next++;
    s.live.push_back({id, std::move(name), takes});
    return ModalHold(state_, this, id);
}

void Modal::End(uint64_t id) {
    State& s = *state_;
    auto it = std::find_if(s.live.begin(), s.live.end(),
                           [id](const State::Entry& e) { return e.id == id; });
    if (it == s.live.end()) return;
    const unsigned takes = it->takes;
    // Erased before Taken is asked again, so that only the remaining holds count.
    s.live.erase(it);
    if ((takes & kTime) && !s.Taken(kTime)) s.time->SetTimeScale(s.savedTimeScale);
    if ((takes & kListener) && !s.Taken(kListener))
        s.audio->SetListenerVolume(s.savedListenerVolume);
}

bool Modal::locked() const {
    return !state_->live.empty();
}

bool Modal::paused() const {
    return state_->Taken(kTime);
}

bool Modal::muted() const {
    return state_->Taken(kListener);
}

bool Modal::backKeyTaken() const {
    return state_->Taken(kBackKey);
}

// The pointer leads into the live list, so a later Hold or End may leave it dangling.
const std::string* Modal::backKeyOwner() const {
    const auto& live = state_->live;
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if (it->takes & kBackKey) return &it->name;
    return nullptr;
}

std::vector<std::string> Modal::names() const {
    std::vector<std::string> out;
    for (const auto& e : state_->live)
        out.push_back(e.name);
    return out;
}

ModalHold::ModalHold(ModalHold&& other) noexcept
    : owner_(std::move(other.owner_)), modal_(other.modal_), id_(other.id_) {
    other.modal_ = nullptr;
    other.id_ = 0;
}

ModalHold& ModalHold::operator=(ModalHold&& other) noexcept {
    if (this != &other) {
        End();
        owner_ = std::move(other.owner_);
        modal_ = other.modal_;
        id_ = other.id_;
        other.modal_ = nullptr;
        other.id_ = 0;
    }
    return *this;
}

void ModalHold::End() {
    // The weak pointer expires with the Modal, the only owner of the State, so modal_ is never
    // followed after that. Ids start at 1; 0 marks an empty hold.
    if (id_ != 0 && !owner_.expired()) modal_->End(id_);
    owner_.reset();
    modal_ = nullptr;
    id_ = 0;
}

bool ModalHold::held() const {
    return id_ != 0 && !owner_.expired();
}

} // namespace zb
