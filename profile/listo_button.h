#pragma once
// "LISTO" of the avatar maker and of the registration screen: a click, a save, and on to the next room.
#include <string>

#include "runtime/game.h"

namespace velmo::profile {

// objGuardar_avatar, objBotonRegistro.
class ListoButton : public rt::Instance {
 public:
  using Save = void (*)(rt::Game&);
  ListoButton(std::string sprite_name, Save save) : sprite_(std::move(sprite_name)), save_(save) {}
  void on_create() override;
  void on_press() override;
  void on_draw() override;

 private:
  std::string sprite_;
  Save save_;
};

// The registration's save: the player starts at treble level 1 with a total score of 0, and the name,
// the level and the score go to the save file.
void register_player(rt::Game& game);

void register_listo_types(rt::Game& game);

}  // namespace velmo::profile
