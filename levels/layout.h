#pragma once
// Where the cast of a level room stands, and where the art puts the heads of the note glyphs.
#include "levels/clefs.h"

namespace velmo::levels::layout {

// The staff card, drawn by the level controller: under the staff, clear of the HUD (x >= 550, y < 180),
// the "Menu" key (down to y = 194),
// the track toggle at (30,420) and the buttons.
constexpr double kCardX = 130, kCardY = 198;
constexpr double kSlotX = 150;
// Staff positions are 24 px apart (a staff space of 48 px); position 0 is the ledger line below.
constexpr double kLowestY = 538, kStep = 24;
constexpr double position_y(int row) { return kLowestY - kStep * row; }

// The note-name buttons, DO to SI from left to right along the bottom.
constexpr double kButtonX = 40, kButtonDx = 138, kButtonY = 600;

// Head centre of each glyph sprite from its origin (the SVGs are drawn to these). The bass note glyph
// stands 20 px above its slot instead of 10, so its head sits 10 px lower in its sprite.
double head_dy(Series s, GlyphKind k);

// A slot stands where its glyph's head lands on its line or space. A strip's line lies 4 px below its
// slot, which holds for every slot with a line; only the slots without one move to fit the bass offsets
// and the ledger art.
double slot_y(const Clef& c, int row);

// The line the clef is drawn on: G4, F3 or C4.
double clef_reference_y(const Clef& c);

}  // namespace velmo::levels::layout
