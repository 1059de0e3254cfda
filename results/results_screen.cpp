#include "results/results_screen.h"

#include <cmath>
#include <string>

#include "runtime/game.h"
#include "shell/context.h"
#include "shell/draw.h"
#include "shell/drill_mark.h"
#include "shell/save_file.h"

namespace velmo::results {

namespace {

struct Row {
  double y;  // of the black copy; the white one stands 2 px up and 2 px left
  const char* label;
};
constexpr Row kRows[] = {
    {244, "Nivel:"}, {284, "Puntos Logrados:"}, {324, "Puntos Faltantes:"}, {364, "Puntos Globales:"}};
constexpr double kLabelX = 250, kValueX = 600;
constexpr double kNameX = 600, kNameY = 20, kNameStep = 30;
constexpr double kShadow = 2;

}  // namespace

void ResultsScreen::on_create() {
  set_sprite("sprResultado");
  const SharedState& s = shared(*this);
  if (!rhythm()) resto = s.contador - s.marcador;
  create_buttons();
  store_level_score();
  // Saved once more here, so an attempt is kept even if the game is closed on this screen.
  save::save_series(game(), series_.series);
}

void ResultsScreen::create_buttons() {
  game().create(series_.next_or_retry_button, x + 96, kButtonY);
  game().create(series_.level_list_button, x + 400, kButtonY);
  game().create(series_.results_menu_button, x + 700, kButtonY);
}

// The latest attempt's points, pass or fail, lower or not; a level outside the series stores nothing.
void ResultsScreen::store_level_score() {
  const double n = level();
  if (!(n >= 1 && n <= series_.levels) || n != std::floor(n)) return;
  // A drill is no lesson: its points are not the score of the lesson played last.
  if (drill_just_ended(game())) return;
  SharedState& s = shared(*this);
  score(s, series_.series, int(n)) = s.marcador;
}

double ResultsScreen::level() const { return shared(*this).*series_.level; }

void ResultsScreen::on_step() {
  if (!rhythm()) return;
  SharedState& s = shared(*this);
  if (s.marcador > kRhythmCap) s.marcador = kRhythmCap;
  resto = s.contador - s.marcador;
}

void ResultsScreen::on_draw() {
  draw_self();
  rt::Canvas& c = canvas();
  c.set_font("fontMarcador");
  c.set_halign(rt::HAlign::Left);
  c.set_valign(rt::VAlign::Top);
  c.set_colour(rt::kBlack);
  draw_name(0, 0);
  c.set_colour(rt::kWhite);
  draw_name(-kShadow, -kShadow);
  c.set_colour(rt::kBlack);
  draw_rows(0, 0);
  c.set_colour(rt::kWhite);
  draw_rows(-kShadow, -kShadow);
}

void ResultsScreen::draw_name(double dx, double dy) {
  name_row(canvas(), shared(*this).Nombre, kNameX + dx, kNameStep, kNameY + dy);
}

void ResultsScreen::draw_rows(double dx, double dy) {
  const SharedState& s = shared(*this);
  const double values[] = {level(), s.marcador, missed(), s.scoretotal};
  for (int r = 0; r < 4; ++r) {
    canvas().text(kLabelX + dx, kRows[r].y + dy, kRows[r].label);
    canvas().text(kValueX + dx, kRows[r].y + dy, whole_number(values[r]));
  }
}

void ResultsBackdrop::on_create() {
  depth = kDepth;
  set_sprite("sprFondoResultado");
  image_index = shared(*this).ganar == 1 ? 0 : 1;
}

}  // namespace velmo::results
