#include "worlds/world_rooms.h"

#include "shell/buttons.h"
#include "worlds/level_node.h"
#include "worlds/world_backdrop.h"
#include "worlds/world_pages.h"

namespace velmo::worlds {

namespace {

constexpr double kButtonY = 618, kBackX = 30, kForwardX = 754;

rt::Placement node(const WorldPage& page, int level) {
  auto [x, y] = node_place(page, level);
  return rt::place<LevelNode>("objMundos", x, y, [id = node_id(page.series, level)](LevelNode& n) { n.ID = id; });
}

// "ATRAS" leads to the previous room of the room order: the mode choice from the first treble page, the
// first page from a second page. From the other first pages it would open the previous world, so they
// lead back to the mode choice by name.
rt::Placement way_back(const WorldPage& page) {
  if (page.back == WayBack::Atras) return back_button(kBackX, kButtonY);
  return menu_return_button(kBackX, kButtonY);
}

rt::RoomDef make_page(const WorldPage& page) {
  rt::RoomDef r;
  r.name = page_room(page);
  r.placements.push_back({page.backdrop_type, 0, 0, nullptr});
  r.placements.push_back(way_back(page));
  for (int level : page.creation_order) r.placements.push_back(node(page, level));
  if (page.forward) r.placements.push_back(forward_button(kForwardX, kButtonY, 2));  // "SEGUIR", configured last
  if (page.series == Series::Rhythm) r.placements.push_back({"objBotonPracticaRitmica", kForwardX, kButtonY, nullptr});
  return r;
}

}  // namespace

void register_types(rt::Game& game) {
  register_node_types(game);
  for (const WorldPage& p : world_pages())
    game.register_type(p.backdrop_type, [&p] { return std::make_unique<WorldBackdrop>(p); });
}

std::vector<rt::RoomDef> world_rooms() {
  std::vector<rt::RoomDef> rooms;
  for (const WorldPage& p : world_pages()) rooms.push_back(make_page(p));
  return rooms;
}

}  // namespace velmo::worlds
