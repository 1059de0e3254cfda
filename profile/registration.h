#pragma once
// The registration screen, room Registro: the name display with its wobbling heading. Its "LISTO" is in
// listo_button.h.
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

void register_registration_types(rt::Game& game);

}  // namespace velmo::profile
