#include "piano/piano_rooms.h"

#include "shell/draw.h"
#include "shell/placeholder.h"
#include "shell/state.h"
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

void MenuReturnButton::on_create() { set_sprite("sprBotonMenu"); }

void MenuReturnButton::on_press() {
  play_click(game());
  SharedState& s = state();
  s.clavesol = s.clavefa = s.clavedo = 0;
  game().goto_room("Seleccion");
}

void MenuReturnButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + 20, y + 43, "MENU");
}

void register_types(rt::Game& game) {
  for (const PianoEntry& e : kEntries)
    game.register_type(e.type, [&e] { return std::make_unique<PianoEntryButton>(e); });
  game.register_type<MenuReturnButton>("objBotonVolverMenu");
}

std::vector<rt::RoomDef> piano_rooms() {
  std::vector<rt::RoomDef> rooms;
  for (const auto& [room, title] : {std::pair{"PianoSol", "Piano: Clave de Sol"}, {"PianoFa", "Piano: Clave de Fa"},
                                    {"PianoDo", "Piano: Clave de Do"}}) {
    rt::RoomDef r;
    r.name = room;
    r.background = rt::make_colour(140, 215, 200);
    r.placements = {placeholder_label(title), {"objBotonVolverMenu", 30, 618, nullptr}};
    rooms.push_back(r);
  }
  return rooms;
}

}  // namespace velmo::piano
