#include "results/results_rooms.h"

#include "results/results_buttons.h"
#include "results/results_screen.h"
#include "shell/series.h"

namespace velmo::results {

namespace {
constexpr rt::Colour kEvening = rt::make_colour(60, 50, 120);
}  // namespace

void register_types(rt::Game& game) {
  game.register_type<ResultsBackdrop>("objFondoResultado");
  for (const SeriesRow& s : all_series()) {
    game.register_type(s.results_object, [&s] { return std::make_unique<ResultsScreen>(s); });
    game.register_type(s.next_or_retry_button, [&s] { return std::make_unique<NextOrRetryButton>(s); });
    game.register_type(s.level_list_button, [&s] { return std::make_unique<LevelListButton>(s); });
    game.register_type(s.results_menu_button, [&s] { return std::make_unique<ResultsMenuButton>(s); });
  }
}

// Each series ends in its own room holding its own results object, at the room's left edge, so that the
// buttons fall at 96, 400 and 700. The alto room is roomResultadosC.
std::vector<rt::RoomDef> results_rooms() {
  std::vector<rt::RoomDef> rooms;
  for (const SeriesRow& s : all_series()) {
    rt::RoomDef r;
    r.name = s.results_room;
    r.background = kEvening;
    r.placements = {{"objFondoResultado", 0, 0, nullptr}, {s.results_object, 0, 0, nullptr}};
    rooms.push_back(r);
  }
  return rooms;
}

}  // namespace velmo::results
