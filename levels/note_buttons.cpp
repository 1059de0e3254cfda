/*
 * Judges a pressed note name by comparing the flags its button accepts with the one the level
 * controller has raised. The verdict goes back through the shared state, where the controller
 * reads it when the window closes.
 */
#include "levels/note_buttons.h"

#include "runtime/game.h"
#include "shell/context.h"
#include "shell/stars.h"
#include "shell/tracks.h"
#include "shell/draw.h"

namespace velmo::levels {

namespace {

using enum Flag;

// Most rows accept two flags because a name can occur in two octaves of the staff.
constexpr std::array<NoteButtonRow, 9> kButtons = {{
    {"objDo", "DO", 30, flags(C, C0), "sprBotonDo"},
    {"objDoC", "DO", 30, flags(C0), "sprBotonDo"},  // the alto: C is never its note
    {"objRe", "RE", 30, flags(D, D1), "sprBotonRe"},
    {"objMi", "MI", 30, flags(E, E1), "sprBotonMi"},
    {"objFa", "FA", 30, flags(F, F1), "sprBotonFa"},
    {"objSol", "SOL", 10, flags(G, G1), "sprBotonSol"},
    {"objLa", "LA", 30, flags(A, A1), "sprBotonLa"},
    {"objSi", "SI", 30, flags(B), "sprBotonSi"},  // the treble: B1 is never its note
    {"objSiF", "SI", 30, flags(B, B1), "sprBotonSi"},
}};

constexpr double kLabelDy = 20;

}  // namespace

const std::array<NoteButtonRow, 9>& note_button_rows() { return kButtons; }

void NoteButton::on_create() { set_sprite(row_.sprite); }

void NoteButton::on_press() {
  image_yscale = kPressedScale;
  // The button still squashes when pressed, but after the first answer further presses are not
  // judged.
  if (shared(*this).swich != 1) return;
  judge();
}

void NoteButton::judge() {
  SharedState& s = shared(*this);
  rt::Game& g = game();
  if (any_set(s, row_.accepts)) {
    g.mixer().play("sndAcierto", kSoundPriority, false);
    s.correcto = 1;
    s.marcador += 1;
    g.create("objEstrella", kStarX, kStarY);
  } else {
    g.mixer().play("sndIncorrecto", kSoundPriority, false);
    // Differs from 0 so that close_window() knows an answer came and does not signal the failure
    // again.
    s.correcto = -1;
    g.create("objEstrellaFail", kStarX, kStarY);
  }
  // Allows one answer per window; close_window() sets it back to 1.
  s.swich = 0;
}

void NoteButton::on_release() { image_yscale = 1; }

void NoteButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + row_.label_dx, y + kLabelDy, row_.label, "fontNota");
}

}  // namespace velmo::levels
