#include "levels/staff.h"

#include <cstring>

#include "levels/layout.h"
#include "levels/level_rules.h"
#include "runtime/game.h"
#include "shell/context.h"
#include "shell/draw.h"

namespace velmo::levels {

namespace {

constexpr int kSetupFrames = 3;
constexpr int kLastHintLevel = 10;

const char* glyph_sprite(Series s, GlyphKind k) {
  if (k == GlyphKind::Ledger) return "sprNota2";
  return s == Series::Bass ? "sprNotaF" : "sprNota";
}

}  // namespace

const char* glyph_type(const Clef& c, GlyphKind k) { return k == GlyphKind::Note ? c.note_glyph : c.ledger_glyph; }

// ---- staff slot ----

void StaffSlot::on_create() {
  depth = kDepth;
  with_line_ = game().assets().sprite("sprPentagrama");
  without_line_ = game().assets().sprite("sprPentagrama2");
  sprite = without_line_;  // the first frame lies under the fade-in veil
  timer[kSetupTimer] = kSetupFrames;
}

void StaffSlot::on_timer(int index) {
  if (index == kSetupTimer) set_up();
  if (index == kRemovalTimer) remove_glyphs();
}

void StaffSlot::set_up() {
  for (int row = 0; row < kPositions; ++row)
    if (llave[clef_.staff[row].slot - 1] == 1) position[row] = 1;
}

void StaffSlot::remove_glyphs() {
  game().destroy_all(clef_.note_glyph);
  game().destroy_all(clef_.ledger_glyph);
}

void StaffSlot::on_step() {
  linea = l == 1 ? 1 : 0;
  SharedState& s = shared(*this);
  for (int row = 0; row < kPositions; ++row) {
    const StaffRow& r = clef_.staff[row];
    if (position[row] != 1 || flag(s, r.note) != 1) continue;
    if (auto* g = game().create_as<NoteGlyph>(glyph_type(clef_, r.glyph), x + kStaffNoteDx, y + r.dy)) {
      g->slot = this;
      newest_glyph = g->id();
    }
    // An eighth of a second: 7.5 frames at 60 fps, rounded half away from zero to 8.
    timer[kRemovalTimer] = game().frames(1.0 / 8);
  }
}

void StaffSlot::on_draw() {
  draw_self();
  sprite = linea == 1 ? with_line_ : without_line_;
}

// ---- glyphs ----

void NoteGlyph::on_create() {
  depth = kDepth;
  set_sprite(glyph_sprite(clef_.series, kind_));
  follow_answer();  // a glyph added to an answered pile shows the answer at once
}

void NoteGlyph::on_step() { follow_answer(); }

void NoteGlyph::follow_answer() {
  const double c = shared(*this).correcto;
  image_index = c == 1 ? 1 : c == -1 ? 2 : 0;
}

void NoteGlyph::on_draw() {
  // A pile lies at one point with one frame and hint; only its top glyph needs drawing.
  if (slot && slot->newest_glyph != id()) return;
  draw_self();
  draw_hints();
}

void NoteGlyph::draw_hints() {
  rt::Canvas& c = canvas();
  c.set_font("font0");
  c.set_halign(rt::HAlign::Left);
  c.set_valign(rt::VAlign::Top);
  if (nearest_level(series(clef_.series), shared(*this)) > kLastHintLevel) return;
  for (const StaffRow& r : clef_.staff) {
    if (r.glyph != kind_ || flag(shared(*this), r.note) != 1) continue;
    double tx = x, ty = y;
    if (kind_ == GlyphKind::Ledger) {
      tx += 5;
      ty += 5;
    } else if (std::strcmp(r.hint, "Sol") == 0) {
      tx -= 7;
    }
    shadowed_text(c, tx + 1, ty + 1, r.hint, 1, 1);  // the white copy lands on the text point
  }
}

}  // namespace velmo::levels
