// Sound whose device comes after the game started: voices started before it
// and still playing move onto it (with their volume), finished or stopped
// ones do not, and every voice is reached through the id it was given.
#include "platform/audio/deferred_audio.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace {

// A device that remembers what it was asked to play.
class FakeDevice : public zb::AudioBackend {
public:
    struct Voice {
        std::string clip;
        float volume;
        bool loop, playing = true;
    };
    std::map<uint32_t, Voice>& voices;
    explicit FakeDevice(std::map<uint32_t, Voice>& v) : voices(v) {}
    uint32_t Play(const zb::ClipInfo& clip, float volume, bool loop) override {
        if (clip.path.empty()) return 0;
        voices[next] = {clip.name, volume, loop};
        return next++;
    }
    void Stop(uint32_t v) override { voices.at(v).playing = false; }
    bool IsPlaying(uint32_t v) const override { return voices.count(v) && voices.at(v).playing; }
    void SetVolume(uint32_t v, float volume) override { voices.at(v).volume = volume; }
    uint32_t next = 1;
};

zb::ClipInfo Clip(const std::string& name, double seconds) {
    return {name, "/sounds/" + name, seconds};
}

TEST(DeferredAudio, VoicesStillPlayingMoveOntoTheDeviceWhenItComes) {
    zb::DeferredAudio audio;
    audio.Advance(0);
    const uint32_t music = audio.Play(Clip("menu_music.wav", 30), 0.5f, true);
    const uint32_t click = audio.Play(Clip("click.wav", 0.1), 1, false);
    const uint32_t stopped = audio.Play(Clip("playbtn.wav", 2), 1, false);
    const uint32_t longer = audio.Play(Clip("animal_grown.wav", 2), 1, false);
    audio.Stop(stopped);
    audio.SetVolume(music, 0.25f);
    audio.Advance(0.5); // the click is over, the rest plays on
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_FALSE(audio.IsPlaying(click));
    EXPECT_FALSE(audio.IsPlaying(stopped));

    std::map<uint32_t, FakeDevice::Voice> onDevice;
    audio.Attach(std::make_unique<FakeDevice>(onDevice));
    ASSERT_EQ(onDevice.size(), 2u);
    std::map<std::string, FakeDevice::Voice> byClip;
    for (auto& [id, v] : onDevice)
        byClip[v.clip] = v;
    ASSERT_TRUE(byClip.count("menu_music.wav"));
    EXPECT_EQ(byClip["menu_music.wav"].volume, 0.25f);
    EXPECT_TRUE(byClip["menu_music.wav"].loop);
    EXPECT_TRUE(byClip.count("animal_grown.wav"));

    // The ids given out before keep working, and new ones do not collide.
    const uint32_t later = audio.Play(Clip("click.wav", 0.1), 1, false);
    EXPECT_NE(later, 0u);
    for (uint32_t old : {music, click, stopped, longer})
        EXPECT_NE(later, old);
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_TRUE(audio.IsPlaying(later));
    audio.Stop(music);
    audio.SetVolume(later, 0.1f);
    EXPECT_FALSE(audio.IsPlaying(music));
    EXPECT_TRUE(audio.IsPlaying(longer));
    EXPECT_FALSE(audio.IsPlaying(click));
    EXPECT_EQ(onDevice.rbegin()->second.volume, 0.1f);
    // A clip the device cannot play gives no voice.
    EXPECT_EQ(audio.Play({"missing.wav", "", 0}, 1, false), 0u);
}

TEST(DeferredAudio, WithoutADeviceVoicesKeepTime) {
    zb::DeferredAudio audio;
    audio.Advance(1);
    const uint32_t v = audio.Play(Clip("plier.wav", 0.75), 1, false);
    audio.Advance(1.5);
    EXPECT_TRUE(audio.IsPlaying(v));
    audio.Advance(1.8);
    EXPECT_FALSE(audio.IsPlaying(v));
    audio.Attach(nullptr); // no device could be opened
    const uint32_t loop = audio.Play(Clip("game_music.wav", 30), 1, true);
    audio.Advance(500);
    EXPECT_TRUE(audio.IsPlaying(loop));
}

} // namespace
