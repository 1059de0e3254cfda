#pragma once
// The avatar maker, room Avatar: a wobbling heading with the seven row labels, a row of five choice
// buttons for each part and a preview of each part. Its "LISTO" is in listo_button.h.
#include "profile/avatar_parts.h"
#include "runtime/game.h"
#include "shell/menus.h"

namespace velmo::profile {

// objControladorAvatar_: "Crea tu Personaje" and the row labels; neighbouring labels lean in opposite senses.
class AvatarHeading : public WobblingDisplay {
 public:
  AvatarHeading() : WobblingDisplay(0.2, 3) {}
  void on_create() override;
  void on_draw() override;
};

// objCaras, objOjos, ...: sets its part to its `ID` when pressed, and shrinks while held.
class PartButton : public rt::Instance {
 public:
  explicit PartButton(const AvatarPart& part) : part_(part) {}
  int ID = 0;  // the choice, 1 to 5; the room sets it
  void on_create() override;
  void on_press() override;
  void on_release() override;
  void on_step() override;

 private:
  const AvatarPart& part_;
};

// objSelectionCara, ...: shows its part's current choice; frame 0 until the part has held one of 1 to 5.
class PartPreview : public rt::Instance {
 public:
  explicit PartPreview(const AvatarPart& part) : part_(part) {}
  void on_create() override;
  void on_step() override;

 private:
  const AvatarPart& part_;
};

void register_avatar_maker_types(rt::Game& game);

}  // namespace velmo::profile
