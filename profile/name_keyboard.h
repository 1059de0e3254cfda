#pragma once
// The name keyboard of the registration screen: 64 keys that type into `Nombre` at the cursor `control`.
#include <string>

#include "runtime/game.h"
#include "shell/state.h"

namespace velmo::profile {

// What a press does to the name; a press that cannot act changes nothing.
void type_character(SharedState& s, const std::string& character);  // into the slot at the cursor
void type_blank(SharedState& s);                                     // leaves that slot empty
void erase_last(SharedState& s);                                     // empties the last used slot

enum class KeyKind { Character, Delete, Blank, None };

// objLetra: the room sets exactly one of `L` (1 to 26, "A".."Z"), `M` (1 to 26, "a".."z") or `N`
// (1 to 9 the digits, 10 "0", 11 "<=" delete, 12 "=>" blank).
class NameKey : public rt::Instance {
 public:
  int L = 0, M = 0, N = 0;
  void on_create() override;
  void on_press() override;
  void on_draw() override;

  KeyKind kind() const;
  std::string label() const;  // "" for a key the room has not configured
};

// Where a key's label stands from the key's position: the narrow and wide glyphs sit off the common place.
struct LabelOffset {
  double dx, dy;
};
LabelOffset label_offset(const std::string& label);

void register_name_keyboard_types(rt::Game& game);

}  // namespace velmo::profile
