/*
 * Builds the level rooms from the clef table and registers a factory for the type names their
 * placements use. The level number changes nothing but the room's name, from which the controller
 * reads it back when created.
 */
#include "levels/level_rooms.h"

#include "levels/clefs.h"
#include "levels/layout.h"
#include "levels/level_controller.h"
#include "levels/note_buttons.h"
#include "levels/staff.h"
#include "shell/tracks.h"

namespace velmo::levels {

namespace {


rt::Placement staff_slot(const Clef& c, int row) {
  const StaffRow& r = c.staff[row];
  return rt::place<StaffSlot>(c.staff_slot, layout::kSlotX, layout::slot_y(c, row),
                              [line = r.line, n = r.slot](StaffSlot& s) {
                                s.l = line;
                                // llave is indexed from 0 and slots are numbered from 1: treble
                                // C4, slot 11, sets llave[10].
                                s.llave[n - 1] = 1;
                              });
}

}  // namespace

rt::RoomDef make_level_room(Series s, int level) {
  const Clef& c = clef(s);
  rt::RoomDef r;
  r.name = level_room_name(s, level);
  r.background = kSky;
  r.placements.push_back({c.controller, layout::kCardX, layout::kCardY, nullptr});
  for (int row = 0; row < kPositions; ++row) r.placements.push_back(staff_slot(c, row));
  for (int i = 0; i < kNoteNames; ++i)
    r.placements.push_back({c.buttons[i], layout::kButtonX + layout::kButtonDx * i, layout::kButtonY, nullptr});
  return r;
}

void register_types(rt::Game& game) {
  for (const Clef& c : all_clefs()) {
    // Capturing c by reference works because it refers to the static clef table, not to a loop
    // copy.
    game.register_type(c.controller, [&c] { return std::make_unique<LevelController>(c); });
    game.register_type(c.staff_slot, [&c] { return std::make_unique<StaffSlot>(c); });
    for (GlyphKind k : {GlyphKind::Note, GlyphKind::Ledger})
      game.register_type(glyph_type(c, k), [&c, k] { return std::make_unique<NoteGlyph>(c, k); });
  }
  // Registered outside the clef loop, since clefs share button types: objRe is in all three.
  for (const NoteButtonRow& row : note_button_rows())
    game.register_type(row.type, [&row] { return std::make_unique<NoteButton>(row); });
}

}  // namespace velmo::levels
