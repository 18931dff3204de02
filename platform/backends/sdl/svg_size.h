#pragma once
// SVG text made to rasterise at exactly w x h pixels, its viewBox stretched
// to fill them: the root element gets that width and height and
// preserveAspectRatio="none" (a sprite is drawn at the size the scene gives
// it, whatever the drawing's own proportions).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zb::sdl {

// The changed document, or the input unchanged when it has no <svg> element
// or no coordinate system (neither viewBox nor width and height) to keep.
std::string StretchSvg(const std::string& svg, int w, int h);

// The colour (0xRRGGBB) of a drawing that is one opaque rectangle of a plain
// colour covering all of it (a dimming square), which looks the same at any
// size and needs no rasteriser; nothing for anything else.
std::optional<uint32_t> PlainSvgColour(std::string_view svg);

} // namespace zb::sdl
