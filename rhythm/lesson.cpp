/*
 * Runs a rhythm lesson from entering its room to judging it. The controller takes the lesson
 * number from the room's name and starts the matching timeline, whose moments create the symbols
 * and, last, the end marker. Symbols raise the shared contador at the end line and the hit zone
 * raises marcador; the marker arrives behind them, reads both, saves the result and opens the
 * results room.
 */
#include "rhythm/lesson.h"

#include "rhythm/layout.h"
#include "rhythm/sequences.h"
#include "rhythm/symbols.h"
#include "shell/context.h"
#include "shell/draw.h"
#include "shell/hud.h"
#include "shell/overlay.h"
#include "shell/save_file.h"
#include "shell/series.h"
#include "shell/stars.h"
#include "shell/tracks.h"

namespace velmo::rhythm {

namespace {

constexpr double kNameX = 550;  // the name row's first letter

}  // namespace

// The star slots of a lesson or drill light at 35, 37 and 40 points, whatever the clefs' levels are.
void create_lesson_overlay(rt::Game& game) {
  create_level_overlay(game, "objMundosRit", [&game] {
    for (const StarSlotRow& row : star_slot_rows()) game.create(row.type, row.x, row.y);
  });
}

void draw_lesson_hud(rt::Instance& drawer, double level) {
  draw_level_hud(drawer.canvas(), shared(drawer), level, kNameX);
}

// ---- lesson controller ----

void LessonController::on_create() {
  depth = kDepth;
  set_sprite("sprLeccionRitmica");
  switch_to_track(game(), kPlayTrack);
  create_lesson_overlay(game());
  const int lesson = level_of_room(Series::Rhythm, game().room_name());
  // A lesson of 0 leaves nivelR as it was.
  if (lesson) shared(*this).nivelR = lesson;
  start_sequence(lesson);
}

void LessonController::start_sequence(int lesson) {
  timeline = game().timeline(timeline_name(lesson));
  timeline_position = 0;
  // With no timeline of that name the controller still shows the card and HUD, but no symbols are
  // created.
  timeline_running = timeline != nullptr;
  timeline_loop = false;
}

void LessonController::on_draw() {
  draw_self();
  draw_lesson_hud(*this, shared(*this).nivelR);
  draw_time_signature();
}

void LessonController::draw_time_signature() {
  rt::Canvas& c = canvas();
  c.set_font("fontNota");
  c.set_colour(rt::kBlack);
  c.set_halign(rt::HAlign::Left);
  c.set_valign(rt::VAlign::Top);
  // Fixed positions: they do not follow kCardX and kCardY, so moving the card means moving both
  // figures too.
  c.text(120, 180, "4");
  c.text(120, 285, "4");
}

// ---- end marker ----

void EndMarker::on_create() {
  set_sprite("sprFinRitmica");
  image_speed = 1;
  set_moving(*this);
  listen_contact(kEndLine);
}

void EndMarker::on_contact(rt::Instance&) {
  SharedState& s = shared(*this);
  if (ended_ || s.contador != kEndCount) return;
  const bool pass = s.marcador >= kPassMark;
  // 35 points pass and add 35 to the total; 34 add nothing. The level end is written in both
  // cases.
  if (pass) s.scoretotal += s.marcador;
  save::write_level_end(game(), Series::Rhythm, int(s.nivelR));
  // Must be set before the results room opens, since ResultsBackdrop picks its picture from it on
  // creation.
  s.ganar = pass ? 1 : 0;
  ended_ = true;
  game().goto_room(series(Series::Rhythm).results_room);
}

// ---- "Menu" ----

void LessonMenuButton::on_create() { set_sprite("sprMundosRit"); }

// One click: the lessons' "Menu" leaves like every way out of play, and only that.
void LessonMenuButton::on_press() { exit_sequence(game(), "MundoRitmica"); }

void LessonMenuButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + 5, y + 18, "Menu", "fontPausa");
}

}  // namespace velmo::rhythm
