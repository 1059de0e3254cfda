#include "profile/profile_rooms.h"

#include "shell/buttons.h"
#include "shell/placeholder.h"

namespace velmo::profile {

void register_types(rt::Game&) {}

std::vector<rt::RoomDef> profile_rooms() {
  std::vector<rt::RoomDef> rooms;
  for (const auto& [room, title] : {std::pair{"Avatar", "Tu avatar"}, {"Registro", "Tu nombre"}}) {
    rt::RoomDef r;
    r.name = room;
    r.background = rt::make_colour(255, 214, 120);
    r.placements = {placeholder_label(title), forward_button(754, 618, 2)};
    rooms.push_back(r);
  }
  return rooms;
}

}  // namespace velmo::profile
