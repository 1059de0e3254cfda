/*
 * Registers the shell's object types by name and builds the menu and selection rooms as plain
 * data. Placements refer to types by the same strings, so a name changed on one side must change
 * on the other. A separate step prepends the run-wide objects to whichever room definition it is
 * handed.
 */
#include "shell/shell_rooms.h"

#include "shell/ads.h"
#include "shell/buttons.h"
#include "shell/control_global.h"
#include "shell/menus.h"
#include "shell/overlay.h"
#include "shell/placeholder.h"
#include "shell/drill_mark.h"
#include "shell/stars.h"
#include "shell/tracks.h"

namespace velmo {

void register_shell_types(rt::Game& game) {
  game.register_type<ControlGlobal>("objControlGlobal");
  game.register_type<Efecto>("objEfecto");
  register_ad_types(game);
  register_overlay_types(game);
  game.register_type<MenuDisplay>("objMenu");
  game.register_type<SelectionDisplay>("objControlSeleccion");
  // The suffix pairs type and sprite: "Menu" registers "objFondoMenu", built with "sprFondoMenu".
  // The lambda copies the pointer, which outlives the loop because it points to a string literal.
  for (const char* name : {"Menu", "Seleccion"})
    game.register_type(std::string("objFondo") + name,
                       [name] { return std::make_unique<Backdrop>(std::string("sprFondo") + name); });
  game.register_type<PlaceholderLabel>("objRotuloTemporal");
  register_button_types(game);
  register_star_types(game);
  game.register_type<DrillMark>(kDrillMark);
}

void add_run_objects(rt::RoomDef& room) {
  // Inserting at the front keeps the room's own placements in their order behind these two. A
  // second call on the same room would add both again.
  room.placements.insert(room.placements.begin(), {{"objControlGlobal", 0, 0, nullptr}, {"o_control", 0, 0, nullptr}});
}

rt::RoomDef menu_room() {
  rt::RoomDef r;
  r.name = "Menu";
  r.background = kSky;
  r.placements = {
      {"objFondoMenu", 0, 0, nullptr},
      {"objMenu", 0, 0, nullptr},
      forward_button(232, 400, 1),  // "NUEVO"
      {"objCargar", 562, 400, nullptr},
  };
  return r;
}

rt::RoomDef seleccion_room() {
  rt::RoomDef r;
  r.name = "Seleccion";
  r.background = kSky;
  r.placements = {
      {"objFondoSeleccion", 0, 0, nullptr},
      {"objControlSeleccion", 0, 0, nullptr},
      back_button(30, 618, 1),  // "INICIO"
      // "Reto" "Musical": the clef worlds and the rhythm world.
      {"objCargarSol", 30, 200, nullptr},
      {"objCargarFa", 165, 200, nullptr},
      {"objCargarDo", 300, 200, nullptr},
      {"objRitmica", 115, 420, nullptr},
      // "Toca un" "Piano": the three pianos.
      {"objPianoSol", 495, 200, nullptr},
      {"objPianoFa", 635, 200, nullptr},
      {"objPianoDo", 775, 200, nullptr},
  };
  return r;
}

}  // namespace velmo
