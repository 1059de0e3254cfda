/*
 * Handles the three buttons of a results screen, which share their sprite and the save call of a
 * common base. Each press starts the exit sequence towards a room and writes the scores of the
 * button's series. For the first button the shared flag ganar picks both the target and the
 * caption.
 */
#include "results/results_buttons.h"

#include <string>

#include "runtime/game.h"
#include "shell/context.h"
#include "shell/draw.h"
#include "shell/overlay.h"
#include "shell/save_file.h"
#include "shell/tracks.h"

namespace velmo::results {

namespace {

constexpr const char* kSeleccion = "Seleccion";

// The alto button's "Proximo" stands 10 px further left on its button than the other three.
double proximo_dx(const SeriesRow& row) { return row.series == Series::Alto ? 0 : 10; }

}  // namespace

void ResultsButton::on_create() { set_sprite("sprBotonResultado"); }

void ResultsButton::save_series() { save::save_series(game(), series_.series); }

void NextOrRetryButton::on_press() {
  const int level = nearest_level(series_, shared(*this));
  // In a series of 10 levels, a pass at 9 opens level 10, a pass at 10 opens the first world page,
  // and a fail at 9 opens level 9 again.
  if (shared(*this).ganar == 1)
    exit_sequence(game(), level == series_.levels ? std::string(series_.world_pages[0])
                                                  : level_room_name(series_.series, level + 1));
  else
    exit_sequence(game(), level_room_name(series_.series, level));
  save_series();
}

void NextOrRetryButton::on_draw() {
  draw_self();
  // Tests the same flag as on_press, so the caption names the move a press will make.
  if (shared(*this).ganar == 1)
    button_caption(canvas(), x + proximo_dx(series_), y + 40, "Proximo");
  else
    button_caption(canvas(), x + 5, y + 40, "Repetir");
}

void LevelListButton::on_press() {
  exit_sequence(game(), series_.world_pages[0]);
  play_click(game());
  save_series();
}

void LevelListButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + 10, y + 40, "Niveles");
}

// The target is the same for every series; only the save depends on the row.
void ResultsMenuButton::on_press() {
  exit_sequence(game(), kSeleccion);
  save_series();
  play_click(game());
}

void ResultsMenuButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + 20, y + 43, "MENU");
}

}  // namespace velmo::results
