#include "rhythm/drill.h"

#include "rhythm/layout.h"
#include "rhythm/lesson.h"
#include "shell/context.h"
#include "shell/draw.h"
#include "shell/drill_mark.h"
#include "shell/tracks.h"

namespace velmo::rhythm {

namespace {

// Seconds until the next note, by the note just created.
constexpr double kAfterQuarter = 1.0, kAfterEighth = 0.5;

}  // namespace

// ---- drill controller ----

void DrillController::on_create() {
  depth = LessonController::kDepth;
  set_sprite("sprLeccionRitmica");
  timer[kNoteTimer] = game().frames(1);
  notacontador = 0;
  nota = 0;
  switch_to_track(game(), kPlayTrack);
  create_lesson_overlay(game());
}

void DrillController::on_timer(int index) {
  if (index != kNoteTimer) return;
  if (shared(*this).contador <= kEndCount && notacontador < kNotes)
    next_note();
  else
    finish();
}

void DrillController::next_note() {
  rt::Game& g = game();
  g.random().reseed_from_clock();
  nota = g.random().range(1, 2);
  const bool quarter = nota == 1;
  g.create(quarter ? "objNegra" : "objCorchea", layout::kSpawnX, layout::kSpawnY);
  timer[kNoteTimer] = g.frames(quarter ? kAfterQuarter : kAfterEighth);
}

// No record and no judgement: the results screen shows what the drill reached.
void DrillController::finish() {
  game().create(kDrillMark, 0, 0);
  game().goto_room("roomResultadoRitmica");
}

// The HUD of a lesson, but with the treble series' level and no time signature.
void DrillController::on_draw() {
  draw_self();
  draw_lesson_hud(*this, shared(*this).nivel);
}

// ---- the button on the rhythm world ----

void DrillButton::on_create() { set_sprite("sprBotonRitmica"); }

void DrillButton::on_press() {
  play_click(game());
  game().goto_room(kDrillRoom);
}

void DrillButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + 5, y + 43, "Práctica");
}

rt::Placement drill_button(double x, double y) { return {kDrillButton, x, y, nullptr}; }

}  // namespace velmo::rhythm
