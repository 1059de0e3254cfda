#include "results/results_buttons.h"

#include <string>

#include "runtime/game.h"
#include "shell/draw.h"
#include "shell/save_file.h"
#include "shell/state.h"
#include "shell/state_table.h"
#include "shell/tracks.h"

namespace velmo::results {

namespace {

constexpr const char* kSeleccion = "Seleccion";

// HOOK: the interstitial request o_int comes with the ads; until its type is there, nothing is asked.
void request_interstitial(rt::Game& g) {
  if (g.type_id("o_int") >= 0) g.create("o_int", 0, 0);
}

}  // namespace

void ResultsButton::on_create() { set_sprite("sprBotonResultado"); }

void ResultsButton::begin_exit() {
  rt::Game& g = game();
  g.destroy_all("o_banner");
  play_click(g);
  request_interstitial(g);
  g.mixer().stop(kPlayTrack);
  start_track(g, kMenuTrack);
}

void ResultsButton::save_series() { save::save_series(game().store(), state_table(), *series_.save); }

void NextOrRetryButton::on_press() {
  begin_exit();
  const int level = nearest_level(series_);
  reset_counters();
  if (state().ganar == 1)
    game().goto_room(level == series_.save->count ? std::string(series_.world_page)
                                                  : series_.level_room_prefix + std::to_string(level + 1));
  else
    game().goto_room(series_.level_room_prefix + std::to_string(level));
  save_series();
}

void NextOrRetryButton::on_draw() {
  draw_self();
  if (state().ganar == 1)
    button_caption(canvas(), x + series_.proximo_dx, y + 40, "Proximo");
  else
    button_caption(canvas(), x + 5, y + 40, "Repetir");
}

void LevelListButton::on_press() {
  begin_exit();
  play_click(game());
  game().goto_room(series_.world_page);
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
