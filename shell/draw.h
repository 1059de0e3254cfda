#pragma once
// Drawing helpers shared by the game's screens.
#include <array>
#include <string>

#include "runtime/canvas.h"
#include "shell/state.h"

namespace velmo {

// A note glyph stands this far right of its staff slot, at the end of the slot's strip: in the levels and
// on the piano staff alike.
constexpr double kStaffNoteDx = 300;

// A text in black at (x, y), then again in white `left` pixels to the left and `up` pixels above it,
// both in the current font and alignment.
void shadowed_text(rt::Canvas& c, double x, double y, const std::string& s, double left, double up,
                   double angle = 0);

// A caption in `font`, black, aligned left and top: the way every button writes its label.
void button_caption(rt::Canvas& c, double x, double y, const std::string& s, const std::string& font = "fontBotones");

// A value as a whole number: rounded, in plain digits however large, so a counter set from outside
// never shows as garbage.
std::string whole_number(double v);

// The player's name as the screens show it: each non-empty slot i at (x + dx * i, y), in the current font,
// colour and alignment.
void name_row(rt::Canvas& c, const std::array<std::string, kNameSlots>& name, double x, double dx, double y);

}  // namespace velmo
