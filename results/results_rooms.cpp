#include "results/results_rooms.h"

#include "results/results_buttons.h"
#include "results/results_screen.h"

namespace velmo::results {

namespace {
constexpr rt::Colour kEvening = rt::make_colour(60, 50, 120);
}  // namespace

void register_types(rt::Game& game) {
  game.register_type<ResultsBackdrop>("objFondoResultado");
  for (const ResultsSeries& s : all_series()) {
    game.register_type(s.results_type, [&s] { return std::make_unique<ResultsScreen>(s); });
    game.register_type(s.next_button, [&s] { return std::make_unique<NextOrRetryButton>(s); });
    game.register_type(s.list_button, [&s] { return std::make_unique<LevelListButton>(s); });
    game.register_type(s.menu_button, [&s] { return std::make_unique<ResultsMenuButton>(s); });
  }
}

// The results object stands at the room's left edge, so its buttons fall at 96, 400 and 700.
std::vector<rt::RoomDef> results_rooms() {
  std::vector<rt::RoomDef> rooms;
  for (const ResultsSeries& s : all_series()) {
    rt::RoomDef r;
    r.name = s.room;
    r.background = kEvening;
    r.placements = {{"objFondoResultado", 0, 0, nullptr}, {s.results_type, 0, 0, nullptr}};
    rooms.push_back(r);
  }
  return rooms;
}

}  // namespace velmo::results
