#include "profile/profile_rooms.h"

#include "profile/avatar_figures.h"
#include "profile/avatar_maker.h"
#include "profile/listo_button.h"
#include "profile/name_keyboard.h"
#include "profile/registration.h"

namespace velmo::profile {

namespace {

// A deep blue: the white labels and headings stand out on it (5.1:1) and the orange "LISTO" pops.
constexpr rt::Colour kDeepBlue = rt::make_colour(60, 110, 180);

// The choices of the 35 buttons in the order the room creates them: seven groups of five.
constexpr int kButtonChoices[] = {2, 3, 4, 5, 1, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5,
                                  1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5};
static_assert(std::size(kButtonChoices) == std::size(kAvatarParts) * kChoices);

// Each row stands in choice order, 1 at the left, whatever order its buttons are made in.
constexpr double kFirstButtonX = 200, kButtonStep = 74;
constexpr double kPreviewX = 780, kPreviewY = 330;

std::vector<rt::Placement> part_buttons() {
  std::vector<rt::Placement> v;
  for (std::size_t i = 0; i < std::size(kButtonChoices); ++i) {
    const AvatarPart& part = kAvatarParts[i / kChoices];
    const int id = kButtonChoices[i];
    v.push_back(rt::place<PartButton>(part.button, kFirstButtonX + (id - 1) * kButtonStep, part.row_y,
                                      [id](PartButton& b) { b.ID = id; }));
  }
  return v;
}

rt::RoomDef avatar_room() {
  rt::RoomDef r;
  r.name = "Avatar";
  r.background = kDeepBlue;
  r.placements.push_back({"objControladorAvatar_", 487, 35, nullptr});
  for (rt::Placement& p : part_buttons()) r.placements.push_back(std::move(p));
  for (const AvatarPart& part : kAvatarParts) r.placements.push_back({part.preview, kPreviewX, kPreviewY, nullptr});
  r.placements.push_back({"objGuardar_avatar", 670, 618, nullptr});
  return r;
}

// The keyboard: digits with the blank and delete keys, then two rows of capitals and two of small letters.
constexpr double kKeyStep = 72, kRowStep = 78, kFirstRowY = 290;

rt::Placement key(double x, double y, int NameKey::*which, int value) {
  return rt::place<NameKey>("objLetra", x, y, [which, value](NameKey& k) {
    k.*which = value;
    if (k.kind() != KeyKind::Character) k.set_sprite("sprLetraAccion");
  });
}

void add_key_row(std::vector<rt::Placement>& v, int row, int NameKey::*which, int first, int last) {
  const int count = last - first + 1;
  const double x0 = 512 - (count * kKeyStep - 12) / 2 + 8;  // centred; the key's face starts 8 px left of x
  for (int n = first; n <= last; ++n) v.push_back(key(x0 + (n - first) * kKeyStep, kFirstRowY + row * kRowStep, which, n));
}

rt::RoomDef registro_room() {
  rt::RoomDef r;
  r.name = "Registro";
  r.background = kDeepBlue;
  r.placements = avatar_placements(130, 130);
  r.placements.push_back({"objControl", 400, 100, nullptr});
  r.placements.push_back({"objBotonRegistro", 790, 60, nullptr});
  add_key_row(r.placements, 0, &NameKey::N, 1, 12);
  add_key_row(r.placements, 1, &NameKey::L, 1, 13);
  add_key_row(r.placements, 2, &NameKey::L, 14, 26);
  add_key_row(r.placements, 3, &NameKey::M, 1, 13);
  add_key_row(r.placements, 4, &NameKey::M, 14, 26);
  return r;
}

}  // namespace

void register_types(rt::Game& game) {
  register_avatar_maker_types(game);
  register_avatar_figure_types(game);
  register_name_keyboard_types(game);
  register_registration_types(game);
  register_listo_types(game);
}

std::vector<rt::RoomDef> profile_rooms() { return {avatar_room(), registro_room()}; }

}  // namespace velmo::profile
