#pragma once
// Where the treatment's tools, panel and tray rest, come in and go, and the
// sorting orders the code gives sprites, in one place. World units, y up;
// content/scenes/treatment/LAYOUT.md tells the scene's side of it.
#include "platform/core/math.h"

namespace layout {

// The tool panel with the three phase buttons.
constexpr zb::Vec3 kPanelIn{-7.62f, 0, 0};
constexpr zb::Vec3 kPanelAway{-16.48f, 0, 0};

// Each tool rests in view once it has come in (its home: wholly on the
// screen, on the floor clear of the plant and the shelf), and leaves to the
// side.
constexpr zb::Vec3 kPasteRest{-6.62f, -1.94f, 0};
constexpr zb::Vec3 kPasteAway{-12.84f, -1.03f, 0};
constexpr zb::Vec3 kBrushRest{6.56f, -2.9f, 0};
constexpr zb::Vec3 kBrushAway{15.37f, 0, 0};
constexpr zb::Vec3 kPliersRest{6.5f, -2.95f, 0};
constexpr zb::Vec3 kPliersAway{14.27f, -1.7f, 0};
constexpr zb::Vec3 kPinRest{5.5f, -3, 0};
constexpr zb::Vec3 kPinAway{15.31f, -2.64f, 0};
constexpr zb::Vec3 kScannerRest{6, -3.1f, 0};
constexpr zb::Vec3 kScannerAway{16.75f, -2.59f, 0};
constexpr zb::Vec3 kInjectionRest{4.9f, -4.55f, 0};
constexpr zb::Vec3 kInjectionAway{20.37f, -1.16f, 0};

// The tray of replacement teeth.
constexpr zb::Vec3 kTrayIn{-6.16f, 0, 0};
constexpr zb::Vec3 kTrayAway{-16, 0, 0};

// Sorting orders set by the code: the pin is drawn above the teeth while
// held and back on them otherwise; the pliers' lower arm goes behind the
// tooth it grips, and back in front.
constexpr int kPinHeldOrder = 15;
constexpr int kPinRestingOrder = 12;
constexpr int kArmBehindTooth = 8;
constexpr int kArmInFront = 15;

} // namespace layout
