/*
 * Keeps voice ids valid while playback moves from the timekeeping back end to a real device.
 * Before Attach, calls go to keepTime_ and waiting_ remembers what each voice needs to start
 * again; afterwards, Real turns an id into the device's own.
 */
#include "platform/audio/deferred_audio.h"

namespace zb {

void DeferredAudio::Attach(std::unique_ptr<AudioBackend> device) {
    device_ = std::move(device);
    if (!device_) return;
    // The device gets the current time before the first voice starts on it.
    device_->Advance(now_);
    // Voices that have run out, or that the device answers with 0, get no entry in moved_ and
    // count as silent from here on.
    for (auto& [voice, w] : waiting_)
        if (keepTime_.IsPlaying(w.timed))
            if (uint32_t real = device_->Play(w.clip, w.volume, w.loop)) moved_[voice] = real;
    waiting_.clear();
    keepTime_ = HeadlessAudio();
}

uint32_t DeferredAudio::Real(uint32_t voice) const {
    // Play leaves next_ alone once a device is there. With next_ at 4, ids 1 to 3 are early
    // voices, and id 4 is the device's voice 1.
    if (voice >= next_) return voice - (next_ - 1);
    auto it = moved_.find(voice);
    return it == moved_.end() ? 0 : it->second;
}

uint32_t DeferredAudio::Play(const ClipInfo& clip, float volume, bool loop) {
    if (device_) {
        uint32_t real = device_->Play(clip, volume, loop);
        return real ? real + (next_ - 1) : 0;
    }
    const uint32_t voice = next_++;
    waiting_[voice] = {keepTime_.Play(clip, volume, loop), clip, volume, loop};
    return voice;
}

void DeferredAudio::Stop(uint32_t voice) {
    if (device_) {
        if (uint32_t real = Real(voice)) device_->Stop(real);
        moved_.erase(voice);
    } else if (auto w = waiting_.find(voice); w != waiting_.end()) {
        keepTime_.Stop(w->second.timed);
        waiting_.erase(w);
    }
}

bool DeferredAudio::IsPlaying(uint32_t voice) const {
    if (device_) {
        uint32_t real = Real(voice);
        return real && device_->IsPlaying(real);
    }
    auto w = waiting_.find(voice);
    return w != waiting_.end() && keepTime_.IsPlaying(w->second.timed);
}

void DeferredAudio::SetVolume(uint32_t voice, float volume) {
    if (device_) {
        if (uint32_t real = Real(voice)) device_->SetVolume(real, volume);
    } else if (auto w = waiting_.find(voice); w != waiting_.end()) {
        // Attach starts the voice on the device with this stored volume.
        w->second.volume = volume;
        keepTime_.SetVolume(w->second.timed, volume);
    }
}

void DeferredAudio::Advance(double unscaledNow) {
    now_ = unscaledNow;
    if (device_)
        device_->Advance(unscaledNow);
    else
        keepTime_.Advance(unscaledNow);
}

} // namespace zb
