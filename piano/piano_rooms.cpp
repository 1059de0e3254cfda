#include "piano/piano_rooms.h"

#include "shell/draw.h"
#include "shell/placeholder.h"
#include "shell/buttons.h"
#include "shell/tracks.h"

namespace velmo::piano {

namespace {
constexpr PianoEntry kEntries[] = {
    {"objPianoSol", "sprPianoSol", "PianoSol"},
    {"objPianoFa", "sprPianoFa", "PianoFa"},
    {"objPianoDo", "sprPianoDo", "PianoDo"},
};
}  // namespace

void PianoEntryButton::on_create() { set_sprite(entry_.sprite); }

void PianoEntryButton::on_press() {
  play_click(game());
  game().goto_room(entry_.room);
}

void register_types(rt::Game& game) {
  for (const PianoEntry& e : kEntries)
    game.register_type(e.type, [&e] { return std::make_unique<PianoEntryButton>(e); });
}

std::vector<rt::RoomDef> piano_rooms() {
  std::vector<rt::RoomDef> rooms;
  for (const auto& [room, title] : {std::pair{"PianoSol", "Piano: Clave de Sol"}, {"PianoFa", "Piano: Clave de Fa"},
                                    {"PianoDo", "Piano: Clave de Do"}}) {
    rt::RoomDef r;
    r.name = room;
    r.background = rt::make_colour(140, 215, 200);
    r.placements = {placeholder_label(title), menu_return_button(30, 618)};
    rooms.push_back(r);
  }
  return rooms;
}

}  // namespace velmo::piano
