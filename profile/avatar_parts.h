#pragma once
// The seven avatar parts, top to bottom as the avatar maker shows them: one row of names and places each.
#include <string>

#include "shell/state.h"

namespace velmo::profile {

inline constexpr int kChoices = 5;  // every part has the choices 1 to 5

struct AvatarPart {
  double SharedState::*choice;  // cara, ojos, ...
  const char* label;            // the avatar maker's row label
  double row_y;                 // the height of the row, its label and its buttons
  int turn;                     // +1 the label turns with the heading's wobble, -1 against it
  const char* button, *button_sprite;
  const char* preview, *preview_sprite;
  const char* placeholder, *placeholder_sprite;
  const char* figure;         // objCara: the figures are objCara1..objCara5
  const char* figure_sprite;  // sprFiguraCara: sprFiguraCara1..sprFiguraCara5
  int depth;                  // the layer of the part's figure and preview; the ears lie behind the face
};

inline constexpr AvatarPart kAvatarParts[] = {
    {&SharedState::cara, "Cara", 150, -1, "objCaras", "sprCaras", "objSelectionCara", "sprSelectioncara",
     "objChargerCara", "sprChargerCara", "objCara", "sprFiguraCara", 50},
    {&SharedState::ojos, "Ojos", 220, +1, "objOjos", "sprOjos", "objSelectionOjos", "sprSelectionOjos",
     "objChargerOjos", "sprChargerOjos", "objOjos", "sprFiguraOjos", 40},
    {&SharedState::orejas, "Orejas", 300, -1, "objOrejas", "sprOrejas", "objSelectionOrejas", "sprSelectionOrejas",
     "objCargerOrejas", "sprChargerOrejas", "objOrejas", "sprFiguraOrejas", 60},
    {&SharedState::boca, "Boca", 380, +1, "objBoca", "sprBoca", "objSelectionBoca", "sprSelectionBoca",
     "objChargerBoca", "sprChargerBoca", "objBoca", "sprFiguraBoca", 30},
    {&SharedState::nariz, "Nariz", 455, -1, "objNariz", "sprNariz", "objSeletionNariz", "sprSelectionNariz",
     "objChargerNariz", "sprChargerNariz", "objNariz", "sprFiguraNariz", 30},
    {&SharedState::pelo, "Pelo", 530, +1, "objPelo", "sprPelo", "objSelectionPelo", "sprSelectionPelo",
     "objChargerPelo", "sprChargerPelo", "objPelo", "sprFiguraPelo", 20},
    {&SharedState::accesorio, "Acc", 600, -1, "objAccesorio", "sprAccesorio", "objSelectionAccesorio",
     "sprSelectionAccesorio", "objChargerAccesorio", "sprChargerAccesorio", "objAcc", "sprFiguraAccesorio", 10},
};

// A part's choice k (1 to 5) when its global holds exactly one, else 0: a value loaded from the save file
// is taken as stored and may be anything.
int choice_of(const SharedState& s, const AvatarPart& part);

// objCara3, sprFiguraCara3, ...
std::string figure_type(const AvatarPart& part, int choice);
std::string figure_sprite(const AvatarPart& part, int choice);

}  // namespace velmo::profile
