/*
 * Builds the objects around the piano keyboard from two row tables and links them through the
 * shared state. The clef object keeps its clef flag raised while its room runs, and the toggle
 * writes `alteracion`, which the mode sign reads on each step. Registration binds a factory to
 * each row, so a type name placed in a room yields an object with that row's sprite and flag or
 * room.
 */
#include "piano/piano_controls.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "shell/context.h"
#include "shell/draw.h"
#include "shell/tracks.h"

namespace velmo::piano {

namespace {

constexpr ClefObjectRow kClefObjects[] = {
    {"objClaveSolPiano", "sprClaveSolPiano", &SharedState::clavesol},
    {"objClaveFaPiano", "sprClaveFaPiano", &SharedState::clavefa},
    {"objClavaDoPiano", "sprClaveDoPiano", &SharedState::clavedo},
};

constexpr PianoEntry kEntries[] = {
    {"objPianoSol", "sprPianoSol", "PianoSol"},
    {"objPianoFa", "sprPianoFa", "PianoFa"},
    {"objPianoDo", "sprPianoDo", "PianoDo"},
};

}  // namespace

const ClefObjectRow& clef_object(const char* type) {
  for (const ClefObjectRow& r : kClefObjects)
    if (std::strcmp(r.type, type) == 0) return r;
  // The result is a reference and cannot say "none", so an unknown type throws.
  throw std::invalid_argument(std::string("no piano clef object ") + type);
}

// ---- clef object ----

void PianoClefObject::on_create() {
  set_sprite(row_.sprite);
  game().create("o_banner", 0, 0);
  switch_to_track(game(), kPlayTrack);  // one copy, even when the play track still runs from a visit before
}

void PianoClefObject::on_step() {
  double& flag = shared(*this).*row_.flag;
  // Checked on each step, so a flag cleared while the room runs is back at 1 on the next one;
  // values other than 0 stay as they are.
  if (flag == 0) flag = 1;
}

void PianoClefObject::on_draw() {
  draw_self();
  rt::Canvas& c = canvas();
  c.set_font("fontMarcador");
  c.set_halign(rt::HAlign::Left);
  c.set_valign(rt::VAlign::Top);
  c.set_colour(rt::kBlack);
  name_row(c, shared(*this).Nombre, kNameX, kNameDx, kNameY);
}

// ---- entry ----

void PianoEntryButton::on_create() { set_sprite(entry_.sprite); }

void PianoEntryButton::on_press() {
  game().create("o_video", 0, 0);
  play_click(game());
  game().goto_room(entry_.room);
}

// ---- accidentals ----

void SharpFlatToggle::on_create() { set_sprite("sprBemolSostenido"); }

void SharpFlatToggle::on_press() {
  play_click(game());
  image_yscale = kPressedScale;
  double& mode = shared(*this).alteracion;
  // Any value but 1 becomes 1, so from 0 the first press gives sharps and the second flats.
  mode = mode == 1 ? 0 : 1;
}

void SharpFlatToggle::on_release() { image_yscale = 1; }

void ModeSign::on_create() {
  set_sprite("sprSostenido");
  // The frame stands for the mode, so it must not advance by itself.
  image_speed = 0;
}

void ModeSign::on_step() { image_index = shared(*this).alteracion == 1 ? 0 : 1; }

void register_control_types(rt::Game& game) {
  // The factories capture the row by reference and the objects keep that reference, so the tables
  // need static storage.
  for (const ClefObjectRow& r : kClefObjects)
    game.register_type(r.type, [&r] { return std::make_unique<PianoClefObject>(r); });
  for (const PianoEntry& e : kEntries)
    game.register_type(e.type, [&e] { return std::make_unique<PianoEntryButton>(e); });
  game.register_type<SharpFlatToggle>("objBemolSostenido");
  game.register_type<ModeSign>("objSostenido");
}

}  // namespace velmo::piano
