#include "results/results_buttons.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/game.h"
#include "shell/context.h"
#include "shell/draw.h"
#include "shell/save_file.h"
#include "shell/tracks.h"

namespace velmo::results {

namespace {

constexpr const char* kSeleccion = "Seleccion";

// The series' current level as a level that exists: the nearest one.
int nearest_level(const SharedState& s, const SeriesRow& row) {
  const double v = s.*row.level;
  if (!std::isfinite(v)) return 1;
  return int(std::clamp(std::round(v), 1.0, double(row.levels)));
}

// The alto button's "Proximo" stands 10 px further left on its button than the other three.
double proximo_dx(const SeriesRow& row) { return row.series == Series::Alto ? 0 : 10; }

}  // namespace

void ResultsButton::on_create() { set_sprite("sprBotonResultado"); }

// HOOK: these are the first five steps of the level overlay's exit sequence; fold them into its shared
// routine once that routine and the ad requests are in the shell.
void ResultsButton::begin_exit() {
  rt::Game& g = game();
  g.destroy_all("o_banner");
  play_click(g);
  g.create("o_int", 0, 0);  // the interstitial request
  g.mixer().stop(kPlayTrack);
  start_track(g, kMenuTrack);
}

void ResultsButton::save_series() { save::save_series(game(), series_.series); }

void ResultsButton::reset_counters() {
  SharedState& s = shared(*this);
  s.contador = 0;
  s.marcador = 0;
}

void NextOrRetryButton::on_press() {
  begin_exit();
  const int level = nearest_level(shared(*this), series_);
  reset_counters();
  if (shared(*this).ganar == 1)
    game().goto_room(level == series_.levels ? std::string(series_.world_pages[0])
                                             : level_room_name(series_.series, level + 1));
  else
    game().goto_room(level_room_name(series_.series, level));
  save_series();
}

void NextOrRetryButton::on_draw() {
  draw_self();
  if (shared(*this).ganar == 1)
    button_caption(canvas(), x + proximo_dx(series_), y + 40, "Proximo");
  else
    button_caption(canvas(), x + 5, y + 40, "Repetir");
}

void LevelListButton::on_press() {
  begin_exit();
  play_click(game());
  game().goto_room(series_.world_pages[0]);
  reset_counters();
  save_series();
}

void LevelListButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + 10, y + 40, "Niveles");
}

void ResultsMenuButton::on_press() {
  begin_exit();
  save_series();
  play_click(game());
  reset_counters();
  game().goto_room(kSeleccion);
}

void ResultsMenuButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + 20, y + 43, "MENU");
}

}  // namespace velmo::results
