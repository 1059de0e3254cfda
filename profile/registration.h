#pragma once
// The registration screen, room Registro: the name display with its wobbling heading, and "LISTO",
// which stores the name and starts the player at treble level 1 with a total score of 0.
#include "runtime/game.h"
#include "shell/menus.h"

namespace velmo::profile {

// objControl: empties the name and puts the cursor at slot 0 each time the screen starts, then draws
// "Nombre" and the ten slots.
class NameDisplay : public WobblingDisplay {
 public:
  NameDisplay() : WobblingDisplay(0.2, 3) {}
  void on_create() override;
  void on_draw() override;
};

// objBotonRegistro: "LISTO".
class RegisterButton : public rt::Instance {
 public:
  void on_create() override;
  void on_press() override;
  void on_draw() override;
};

void register_registration_types(rt::Game& game);

}  // namespace velmo::profile
