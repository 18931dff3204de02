#pragma once
// The ad SDK the ad service runs on. The frame loop ticks it once per frame
// (unscaled time) before the game sees the input, so that SDK events are
// delivered on the frame loop and a full-screen ad can take the pointer.
namespace zb {

class Input;
class World;

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    // Delivers due events. Returns true while a full-screen ad covers the game
    // (the game then sees no pointer).
    virtual bool Tick(World& world, Input& input) = 0;
};

} // namespace zb
