#pragma once
// The clef constants: everything in which the treble, bass and alto levels differ.
#include <array>
#include <string>

#include "levels/level_rooms.h"
#include "shell/series.h"
#include "levels/note_flags.h"

namespace velmo::levels {

constexpr int kPositions = 13;  // staff positions of a clef, ledger line below to ledger line above
constexpr int kNoteNames = 7;   // DO RE MI FA SOL LA SI

enum class GlyphKind { Note, Ledger };

// What a draw value (1..13) presents.
struct Presentation {
  Flag flag;
  const char* sample;
};

// One staff position, lowest first.
struct StaffRow {
  const char* pitch;     // written pitch
  int slot;              // slot number (llave1..llave13) the room gives the slot of this position
  int line;              // `l`: 1 when the strip carries a staff line
  const char* position;  // the slot's position flag
  Flag note;
  GlyphKind glyph;
  int dy;  // where the glyph stands relative to its slot (y grows downward)
  const char* hint;
};

struct Clef {
  Series series;
  const char* controller;
  FlagSet cleared_at_creation;
  FlagSet cleared_at_close;
  int name_x;  // x of the first name letter; the others follow every 30 px
  std::array<Presentation, kPositions> presentation;  // by draw value - 1
  const char* staff_slot;
  const char* note_glyph;
  const char* ledger_glyph;
  std::array<StaffRow, kPositions> staff;
  std::array<const char*, kNoteNames> buttons;
  const char* clef_sprite;
};

const Clef& clef(Series s);
const std::array<Clef, 3>& all_clefs();

}  // namespace velmo::levels
