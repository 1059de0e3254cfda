#include "results/results_rooms.h"

namespace velmo::results {

void register_types(rt::Game&) {}

std::vector<rt::RoomDef> results_rooms() {
  std::vector<rt::RoomDef> rooms;
  for (const char* name : {"roomResultado", "roomResultadosF", "roomResultadosC", "roomResultadoRitmica"}) {
    rt::RoomDef r;
    r.name = name;
    rooms.push_back(r);
  }
  return rooms;
}

}  // namespace velmo::results
