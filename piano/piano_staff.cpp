#include "piano/piano_staff.h"

#include "shell/context.h"
#include "shell/draw.h"

namespace velmo::piano {

namespace {

constexpr int kMarkDepth = 40;  // notes and signs over the staff lines

int mode_frame(const SharedState& s) { return s.alteracion == 1 ? 0 : 1; }

// A held note is made again at every step; the copies would stand exactly on one another, so a
// note or sign already standing at the place is kept instead of piling up one more each frame.
bool stands_at(rt::Game& game, const char* type, double x, double y, int frame = -1) {
  for (rt::Instance* i : game.instances(type))
    if (i->x == x && i->y == y && (frame < 0 || i->frame() == frame)) return true;
  return false;
}

}  // namespace

const char* note_type(NoteKind k) { return k == NoteKind::Plain ? "objNotaPiano1" : "objNotaPiano2"; }

// ---- staff slot ----

void PianoStaffSlot::on_create() {
  depth = kDepth;
  with_line_ = game().assets().sprite("sprPentagrama");
  without_line_ = game().assets().sprite("sprPentagrama2");
  sprite = without_line_;  // the first frame lies under the fade-in veil
}

void PianoStaffSlot::on_step() {
  linea = l == 1 ? 1 : 0;
  const SharedState& s = shared(*this);
  for (const PianoClef& c : piano_clefs()) {
    if (s.*c.flag != 1) continue;
    run(c.naturals);
    run(s.alteracion == 1 ? c.sharps : c.flats);
  }
}

void PianoStaffSlot::run(const std::vector<StaffEntry>& entries) {
  for (const StaffEntry& e : entries) {
    if (e.slot != N) continue;
    if (note[int(e.note)] == 1) show(e);
    if (released[int(e.note)] == 1) release(e);
  }
}

void PianoStaffSlot::show(const StaffEntry& e) {
  const double nx = x + kStaffNoteDx, ny = y + e.dy;
  if (!stands_at(game(), note_type(e.kind), nx, ny)) game().create(note_type(e.kind), nx, ny);
  if (!e.sign) return;
  const double sx = x + e.sign_dx, sy = y + e.sign_dy;
  if (!stands_at(game(), kSignType, sx, sy, mode_frame(shared(*this)))) game().create(kSignType, sx, sy);
}

void PianoStaffSlot::release(const StaffEntry& e) {
  game().destroy_all(note_type(e.kind));
  if (e.sign) game().destroy_all(kSignType);
  released[int(e.note)] = 0;
  note[int(e.note)] = 0;
}

void PianoStaffSlot::on_draw() {
  draw_self();
  sprite = linea == 1 ? with_line_ : without_line_;
}

// ---- marks ----

void PianoNoteHead::on_create() {
  depth = kMarkDepth;
  set_sprite(kind_ == NoteKind::Plain ? "sprNotaPiano1" : "sprNotaPiano2");
  image_speed = 0;
}

void AccidentalSign::on_create() {
  depth = kMarkDepth;
  set_sprite("sprSostenido2");
  image_speed = 0;
  image_index = mode_frame(shared(*this));
}

void register_staff_types(rt::Game& game) {
  game.register_type<PianoStaffSlot>(kSlotType);
  for (NoteKind k : {NoteKind::Plain, NoteKind::Ledger})
    game.register_type(note_type(k), [k] { return std::make_unique<PianoNoteHead>(k); });
  game.register_type<AccidentalSign>(kSignType);
}

}  // namespace velmo::piano
