#pragma once
// The title screen and the mode-choice screen: wobbling shadowed texts over a bright background.
#include <string>

#include "runtime/instance.h"

namespace velmo {

// Which way a wobble turns: `Right` while the angle falls (clockwise), `Left` while it rises.
enum class WobbleDirection { Right, Left };

// The wobble of titles and labels: a fixed angle step per frame between -limit and +limit.
class WobblingDisplay : public rt::Instance {
 public:
  double TituloAngle = 0;  // degrees, positive turns counter-clockwise
  WobbleDirection TituloDirection = WobbleDirection::Right;

  void on_step() override { advance_wobble(); }

 protected:
  WobblingDisplay(double step, double limit) : step_(step), limit_(limit) {}
  void advance_wobble();

 private:
  double step_, limit_;
};

// objMenu: the title words and the maker line; starts the menu track.
class MenuDisplay : public WobblingDisplay {
 public:
  std::string TituloName, Titulo2;

  MenuDisplay() : WobblingDisplay(0.4, 6) {}
  void on_create() override;
  void on_draw() override;
};

// objControlSeleccion: the four mode headings.
class SelectionDisplay : public WobblingDisplay {
 public:
  SelectionDisplay() : WobblingDisplay(0.4, 6) {}
  void on_draw() override;
};

// objFondoMenu, objFondoSeleccion: a screen's background picture, drawn behind everything.
class Backdrop : public rt::Instance {
 public:
  explicit Backdrop(std::string sprite_name) : sprite_(std::move(sprite_name)) {}
  void on_create() override {
    depth = 100000;
    set_sprite(sprite_);
  }

 private:
  std::string sprite_;
};

}  // namespace velmo
