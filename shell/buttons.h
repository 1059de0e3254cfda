#pragma once
// The buttons that move between the menu rooms: forward, back, the clef worlds, the load button, and
// "MENU" back to the mode choice.
#include <string>

#include "runtime/game.h"

namespace velmo {

// objBoton: leads to the next room of the room order. `ID` picks the caption: 1 "NUEVO", 2 "SEGUIR".
class ForwardButton : public rt::Instance {
 public:
  int ID = 0;
  void on_create() override;
  void on_press() override;
  void on_draw() override;
};

// objBotonReversa: `ID` 0 "ATRAS" leads to the previous room; 1 "INICIO" stops the menu track and goes
// to the title screen.
class BackButton : public rt::Instance {
 public:
  int ID = 0;
  void on_create() override;
  void on_press() override;
  void on_draw() override;
};

// One row per clef world button.
struct ClefWorld {
  const char* type;            // objCargarSol, objCargarFa, objCargarDo
  const char* sprite;          // the button's card
  const char* drawing;         // objDibujoSol, ... : the clef laid over the card
  const char* drawing_sprite;  // sprDibujoSol, ...
  const char* room;            // page 1 of the world
};

// objCargarSol / objCargarFa / objCargarDo: opens page 1 of its clef world.
class ClefWorldButton : public rt::Instance {
 public:
  explicit ClefWorldButton(const ClefWorld& w) : world_(w) {}
  void on_create() override;
  void on_press() override;

 private:
  const ClefWorld& world_;
};

// objDibujoSol / objDibujoFa / objDibujoDo: a plain picture of the clef.
class ClefDrawing : public rt::Instance {
 public:
  explicit ClefDrawing(std::string sprite_name) : sprite_(std::move(sprite_name)) {}
  void on_create() override { set_sprite(sprite_); }

 private:
  std::string sprite_;
};

// objCargar: "CARGAR" on the title screen: loads the saved player and goes to the mode choice.
class LoadButton : public rt::Instance {
 public:
  void on_create() override;
  void on_press() override;
  void on_draw() override;
};

// objBotonVolverMenu: "MENU", back to the mode choice, leaving every piano's clef flag off. Placed by the
// world pages, the pianos and the lessons.
class MenuReturnButton : public rt::Instance {
 public:
  void on_create() override;
  void on_press() override;
  void on_draw() override;
};

// Registers the types above.
void register_button_types(rt::Game& game);

// A placement of a forward or back button whose creation code sets its `ID`.
rt::Placement forward_button(double x, double y, int id);
rt::Placement back_button(double x, double y, int id = 0);
rt::Placement menu_return_button(double x, double y);

}  // namespace velmo
