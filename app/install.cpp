/*
 * Builds the running game out of its parts: a new context goes in first, then the subsystems
 * register their object types, and last the rooms are added one at a time in a fixed order. On its
 * way in, each room passes through two functions that may add objects to it. The definitions are
 * moved along this path, not copied.
 */
#include "app/install.h"

#include <algorithm>
#include <utility>

#include "levels/level_rooms.h"
#include "piano/piano_rooms.h"
#include "profile/avatar_figures.h"
#include "profile/profile_rooms.h"
#include "results/results_rooms.h"
#include "rhythm/lesson_rooms.h"
#include "shell/context.h"
#include "shell/series.h"
#include "shell/shell_rooms.h"
#include "worlds/world_rooms.h"

namespace velmo {

namespace {

void register_all_types(rt::Game& game) {
  register_shell_types(game);
  levels::register_types(game);
  results::register_types(game);
  worlds::register_types(game);
  rhythm::register_types(game);
  piano::register_types(game);
  profile::register_types(game);
}

void append(std::vector<rt::RoomDef>& order, std::vector<rt::RoomDef> rooms) {
  for (rt::RoomDef& r : rooms) order.push_back(std::move(r));
}

// The player's avatar stands on the mode choice and beside every results screen's rows.
void add_avatar(rt::RoomDef& room) {
  // A results room is found by comparing its name with the series table, so a new row there gets
  // its avatar without a change here.
  const bool results = std::any_of(all_series().begin(), all_series().end(),
                                   [&](const SeriesRow& s) { return room.name == s.results_room; });
  if (room.name != "Seleccion" && !results) return;
  const auto [x, y] = results ? std::pair{122.0, 140.0} : std::pair{912.0, 656.0};
  for (rt::Placement& p : profile::avatar_placements(x, y)) room.placements.push_back(std::move(p));
}

std::vector<rt::RoomDef> room_order() {
  std::vector<rt::RoomDef> order;
  order.push_back(menu_room());
  append(order, profile::profile_rooms());
  order.push_back(seleccion_room());
  append(order, worlds::world_rooms());
  // The rooms reached only by name stand after MundoRitmica, before the levels: the pianos must be last.
  append(order, rhythm::lesson_rooms());
  append(order, results::results_rooms());
  // Levels come out series by series, with numbers 1 to kLevels inside each.
  for (Series s : kClefSeries)
    for (int n = 1; n <= kLevels; ++n) order.push_back(levels::make_level_room(s, n));
  append(order, piano::piano_rooms());
  return order;
}

}  // namespace

void install_game(rt::Game& game) {
  game.set_context(std::make_unique<GameContext>());
  register_all_types(game);
  // The returned vector lives until the loop ends, so its rooms can be altered in place and then
  // moved out.
  for (rt::RoomDef& r : room_order()) {
    add_avatar(r);
    add_run_objects(r);
    game.add_room(std::move(r));
  }
}

}  // namespace velmo
