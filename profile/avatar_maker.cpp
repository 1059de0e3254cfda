/*
 * Draws the avatar maker's heading and row labels, lets a button store its choice in the shared
 * state, and has the previews read that choice back on every step. Buttons and previews hold no
 * link to each other: both are built from the same AvatarPart row, whose member pointer names the
 * field where they meet.
 */
#include "profile/avatar_maker.h"

#include "shell/context.h"
#include "shell/draw.h"
#include "shell/tracks.h"

namespace velmo::profile {

namespace {
constexpr double kLabelX = 100;
constexpr double kPressedScale = 0.9;
}  // namespace

void AvatarHeading::on_create() {
  TituloAngle = 0;
  TituloDirection = WobbleDirection::Right;
}

void AvatarHeading::on_draw() {
  rt::Canvas& c = canvas();
  c.set_halign(rt::HAlign::Center);
  c.set_valign(rt::VAlign::Middle);
  c.set_font("fontNota");
  shadowed_text(c, x + 25, y + 25, "Crea tu Personaje", 2, 2, TituloAngle);
  // All seven black copies first, then the seven white ones.
  c.set_font("fontMarcador");
  c.set_colour(rt::kBlack);
  for (const AvatarPart& p : kAvatarParts) c.text(kLabelX, p.row_y, p.label, p.turn * TituloAngle);
  c.set_colour(rt::kWhite);
  // At a TituloAngle of 2 the Cara label is drawn at -2 and Ojos at +2, by the sign in turn.
  for (const AvatarPart& p : kAvatarParts) c.text(kLabelX - 2, p.row_y - 2, p.label, p.turn * TituloAngle);
}

void PartButton::on_create() { set_sprite(part_.button_sprite); }

void PartButton::on_press() {
  shared(*this).*part_.choice = ID;
  image_xscale = image_yscale = kPressedScale;
  play_click(game());
}

void PartButton::on_release() { image_xscale = image_yscale = 1; }

void PartButton::on_step() { image_index = ID; }

void PartPreview::on_create() {
  depth = part_.depth;
  set_sprite(part_.preview_sprite);
}

void PartPreview::on_step() {
  // A stored value other than 1 to 5 gives 0 and skips the assignment, so the preview keeps its
  // last frame.
  if (int k = choice_of(shared(*this), part_)) image_index = k;
}

void register_avatar_maker_types(rt::Game& game) {
  game.register_type<AvatarHeading>("objControladorAvatar_");
  for (const AvatarPart& p : kAvatarParts) {
    // Capturing p by reference is sound because kAvatarParts has static storage.
    game.register_type(p.button, [&p] { return std::make_unique<PartButton>(p); });
    game.register_type(p.preview, [&p] { return std::make_unique<PartPreview>(p); });
  }
}

}  // namespace velmo::profile
