#include "rhythm/lesson_rooms.h"

#include "shell/buttons.h"
#include "shell/draw.h"
#include "shell/placeholder.h"
#include "shell/state.h"

namespace velmo::rhythm {

void RhythmWorldButton::on_create() { set_sprite("sprBotonRitmica"); }

void RhythmWorldButton::on_press() { game().goto_room("MundoRitmica"); }

void RhythmWorldButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + 5, y + 43, "Ritmica");
}

void register_types(rt::Game& game) { game.register_type<RhythmWorldButton>("objRitmica"); }

std::vector<rt::RoomDef> lesson_rooms() {
  std::vector<rt::RoomDef> rooms;
  for (int n = 1; n <= kLessons; ++n) {
    rt::RoomDef r;
    r.name = "Ritmica" + std::to_string(n);
    r.background = rt::make_colour(200, 170, 240);
    r.placements = {placeholder_label("Ritmica " + std::to_string(n)), menu_return_button(30, 618)};
    rooms.push_back(r);
  }
  return rooms;
}

}  // namespace velmo::rhythm
