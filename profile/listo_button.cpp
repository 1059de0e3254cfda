/*
 * Serves two screens with one button class: the registered type name fixes the sprite and the save
 * function, and a press plays the click, saves, then asks for the next room.
 */
#include "profile/listo_button.h"

#include "shell/context.h"
#include "shell/draw.h"
#include "shell/save_file.h"
#include "shell/tracks.h"

namespace velmo::profile {

void ListoButton::on_create() { set_sprite(sprite_); }

// The room change takes effect after the handler, so after the file is closed.
void ListoButton::on_press() {
  play_click(game());
  save_(game());
  game().goto_next();
}

void ListoButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + 25, y + 40, "LISTO");
}

void register_player(rt::Game& game) {
  // Level and score are set before the write, so that the file gets the starting values and not
  // those of an earlier player.
  SharedState& s = shared(game);
  s.nivel = 1;
  s.scoretotal = 0;
  save::write_registration(game);
}

void register_listo_types(rt::Game& game) {
  game.register_type("objGuardar_avatar",
                     [] { return std::make_unique<ListoButton>("sprGuardar_avatar", save::write_avatar); });
  game.register_type("objBotonRegistro",
                     [] { return std::make_unique<ListoButton>("sprBotonRegistro", register_player); });
}

}  // namespace velmo::profile
