/*
 * Empties the shared name on creation, then draws its heading and slots from the shared state,
 * which the keyboard's keys change in between.
 */
#include "profile/registration.h"

#include "profile/name_keyboard.h"
#include "shell/context.h"
#include "shell/draw.h"

namespace velmo::profile {

namespace {
// Slot 2 stands 25 px after slot 1, the others 30 px apart.
constexpr double kSlotOffsets[kNameSlots] = {5, 35, 60, 90, 120, 150, 180, 210, 240, 270};
constexpr double kSlotDy = -6;
}  // namespace

void NameDisplay::on_create() {
  set_sprite("sprNombre");
  image_speed = 0.1;
  TituloAngle = 0;
  TituloDirection = WobbleDirection::Right;
  SharedState& s = shared(*this);
  // Cursor and slots are reset together, since typing fills the slot at control and erasing
  // empties the one before it.
  s.control = 0;
  s.Nombre = {};
}

void NameDisplay::on_draw() {
  draw_self();
  rt::Canvas& c = canvas();
  c.set_font("fontBotones");
  c.set_halign(rt::HAlign::Center);
  c.set_valign(rt::VAlign::Middle);
  shadowed_text(c, x - 60, y + 20, "Nombre", 2, 2, TituloAngle);
  const SharedState& s = shared(*this);
  // An empty slot is skipped but keeps its room, as the position comes from k alone: slot 2 stands
  // at x + 60 even when slot 1 is blank.
  for (int k = 0; k < kNameSlots; ++k)
    if (!s.Nombre[k].empty()) button_caption(c, x + kSlotOffsets[k], y + kSlotDy, s.Nombre[k]);
}

void register_registration_types(rt::Game& game) { game.register_type<NameDisplay>("objControl"); }

}  // namespace velmo::profile
