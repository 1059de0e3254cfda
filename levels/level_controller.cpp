/*
 * Runs an attempt as a loop of two timers. present() draws a number, raises its flag in the shared
 * state and starts the window timer; close_window() lowers the flags and sets the present timer
 * again. Note buttons answer in between, through the shared swich, correcto and marcador. The end
 * is tested after each presentation and at each step.
 */
#include "levels/level_controller.h"

#include <cmath>
#include <string>

#include "levels/layout.h"
#include "levels/level_rules.h"
#include "runtime/game.h"
#include "shell/context.h"
#include "shell/hud.h"
#include "shell/overlay.h"
#include "shell/save_file.h"
#include "shell/stars.h"
#include "shell/tracks.h"

namespace velmo::levels {

namespace {

// Already in frames, so it goes into the timer without the conversion from seconds.
constexpr int kGapFrames = 2;  // from a window close to the next presentation

// The clef stands on the card at the left of the staff, on its reference line.
constexpr double kClefX = 34;

}  // namespace

void LevelController::on_create() {
  depth = kDepth;
  set_sprite("sprPartitura");
  clef_sprite_ = game().assets().sprite(clef_.clef_sprite);
  switch_to_track(game(), kPlayTrack);
  create_overlay();
  clear(shared(*this), clef_.cleared_at_creation);
  shared(*this).swich = 1;
  nota = 0;
  timer[kPresentTimer] = game().frames(1);
  // A result of 0 means the room name gave no level, and the stored level is then kept.
  if (int n = level_of_room(clef_.series, game().room_name())) shared(*this).*series(clef_.series).level = n;
}

void LevelController::create_overlay() {
  const SeriesRow& row = series(clef_.series);
  create_level_overlay(game(), row.level_menu_button, [this, &row] {
    for (const StarSlotRow& star : star_slot_rows())
      if (auto* slot = game().create_as<StarSlot>(star.type, star.x, star.y)) slot->series = &row;
  });
}

void LevelController::on_timer(int index) {
  // Any other index closes the window, because the timer used for that varies with the level.
  if (index == kPresentTimer)
    present();
  else
    close_window();
}

void LevelController::present() {
  SharedState& s = shared(*this);
  rt::Game& g = game();
  g.random().reseed_from_clock();
  nota = g.random().range(1, kPositions);
  // A press in the gap finds no flag raised, is judged wrong and leaves swich at 0. This round
  // then raises no flag and adds nothing to contador, but its window timer still runs and
  // close_window() restores swich.
  if (s.swich == 1) {
    const Presentation& p = clef_.presentation[nota - 1];
    flag(s, p.flag) = 1;
    s.correcto = 0;
    g.mixer().play(p.sample, kSoundPriority, false);
    s.contador += 1;
  }
  const AnswerWindow& w = answer_window(level());
  timer[w.timer] = g.frames(w.seconds);
  // The presentation that reaches the end count is never answered: end before this frame's presses.
  end_if_done();
}

void LevelController::close_window() {
  SharedState& s = shared(*this);
  // 0 means no answer came. A wrong press has set -1 and shown its own failure, so it is not shown
  // twice.
  if (s.correcto == 0) {
    game().mixer().play("sndIncorrecto", kSoundPriority, false);
    game().create("objEstrellaFail", kStarX, kStarY);
  }
  s.swich = 1;
  nota = 0;
  clear(s, clef_.cleared_at_close);
  timer[kPresentTimer] = kGapFrames;
}

void LevelController::on_step() { end_if_done(); }

void LevelController::end_if_done() {
  SharedState& s = shared(*this);
  const int n = level();
  // ended_ is needed because the count still matches on later steps, which would add the score and
  // write the record again.
  if (ended_ || s.contador != end_count(n)) return;
  const bool pass = s.marcador >= pass_mark(n);
  // With a points tier of 20, the attempt ends at presentation 21 and passes from 15 correct
  // answers; a failed one leaves scoretotal alone.
  if (pass) s.scoretotal += s.marcador;
  save::write_level_end(game(), clef_.series, n);
  s.ganar = pass ? 1 : 0;
  ended_ = true;
  game().goto_room(series(clef_.series).results_room);
}

void LevelController::on_draw() {
  draw_self();
  if (clef_sprite_) {
    rt::SpriteDraw d;
    d.sprite = clef_sprite_;
    d.x = x + kClefX;
    d.y = layout::clef_reference_y(clef_);
    canvas().sprite(d);
  }
  draw_hud();
}

void LevelController::draw_hud() {
  draw_level_hud(canvas(), shared(*this), level(), clef_.name_x);
}

int LevelController::level() const { return nearest_level(series(clef_.series), shared(*this)); }

}  // namespace velmo::levels
