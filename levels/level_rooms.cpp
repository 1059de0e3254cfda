#include "levels/level_rooms.h"

namespace velmo::levels {

std::string level_room_name(Series s, int level) {
  static const char* prefix[] = {"Level", "LevelF", "LevelC"};
  return prefix[int(s)] + std::to_string(level);
}

rt::RoomDef make_level_room(Series s, int level) {
  rt::RoomDef r;
  r.name = level_room_name(s, level);
  return r;
}

void register_types(rt::Game&) {}

}  // namespace velmo::levels
