#pragma once
// SDL's events as the game's input: the mouse and the first finger as the one
// pointer, the keys the game reads, and game controllers (hot-plugged; the
// A button acts, B and Back are the back key, the d-pad and the left stick
// move the focus). A finger that goes down while another is on the glass is
// ignored, and so is every finger after it until all are lifted: a second
// hand never steals or drops the held tool.
#include "platform/backends/sdl/pointer_map.h"
#include "platform/input/input.h"

#include <SDL.h>
#include <functional>
#include <optional>
#include <vector>

namespace zb::sdl {

// The game's key for a keyboard key, if it is one the game reads.
std::optional<Key> GameKey(const SDL_Keysym& key);
// The game's key for a controller button.
std::optional<Key> PadKey(Uint8 button);

class SdlInput {
public:
    using Feed = std::function<void(const InputEvent&)>;
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Handles `e` if it is input; `windowW`/`windowH` are the window's size
    // in points (fingers come in fractions of it). False for other events.
    bool Handle(const SDL_Event& e, PointerMap& map, int windowW, int windowH, const Feed& feed);
    // The window lost the focus: a press it will never see released ends.
    void Cancel(PointerMap& map, const Feed& feed);
    int controllers() const { return static_cast<int>(pads_.size()); }

private:
    void Stick(SDL_JoystickID pad, bool vertical, Sint16 value, const Feed& feed);

    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        int stickX = 0, stickY = 0; // -1, 0, 1: the arrow the stick holds
    };
    std::vector<Pad> pads_;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false; // the pointer's finger is on the glass
    int fingers_ = 0;         // fingers on the glass
};

} // namespace zb::sdl
