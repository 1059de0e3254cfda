#include "results/results_rooms.h"

#include "shell/buttons.h"
#include "shell/placeholder.h"

namespace velmo::results {

void register_types(rt::Game&) {}

// For now a level ends on a stand-in that names the screen and leads back to the mode choice.
std::vector<rt::RoomDef> results_rooms() {
  std::vector<rt::RoomDef> rooms;
  for (const char* name : {"roomResultado", "roomResultadosF", "roomResultadosC", "roomResultadoRitmica"}) {
    rt::RoomDef r;
    r.name = name;
    r.background = rt::make_colour(190, 170, 240);
    r.placements = {placeholder_label("Resultados"), menu_return_button(30, 618)};
    rooms.push_back(r);
  }
  return rooms;
}

}  // namespace velmo::results
