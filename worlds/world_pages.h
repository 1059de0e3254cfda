#pragma once
// The seven world pages: which levels each holds, the order the room creates their nodes in, and where
// each node stands on the page's path.
#include <span>
#include <utility>

#include "worlds/node_rule.h"

namespace velmo::worlds {

// The nodes of a page stand along a winding path: rows of `per_row` nodes, the first row read left to
// right, the next right to left, and so on, so level n+1 always stands next to level n.
struct PathLayout {
  int per_row;
  double x0, y0;  // the node of the page's first level
  double dx, dy;  // between neighbouring nodes of a row, and between rows
};

enum class WayBack { Atras, Menu };

struct WorldPage {
  Series series;
  int page;  // 0 first, 1 second
  int first_level, last_level;
  std::span<const int> creation_order;  // level numbers
  bool forward;                          // "SEGUIR" to the next room, the clef's second page
  WayBack back;
  const PathLayout* layout;
  const char* backdrop_type;    // objFondoMundosSol, ...: the page's backdrop, path and heading
  const char* backdrop_sprite;  // one per world: the two pages of a clef share it
  const char* clef_sprite;
  const char* heading;
  const char* subheading;
};

std::span<const WorldPage> world_pages();
// The room of the page, from the series table: MundosSol, MundosSol2, ...
const char* page_room(const WorldPage& page);

// Where the node of `level` stands on its page.
std::pair<double, double> node_place(const WorldPage& page, int level);

}  // namespace velmo::worlds
