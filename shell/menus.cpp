#include "shell/menus.h"

#include "runtime/game.h"
#include "shell/draw.h"
#include "shell/tracks.h"

namespace velmo {

void WobblingDisplay::advance_wobble() {
  // A limit counts as reached within rounding, and the angle rests on it, so it never drifts past it.
  constexpr double kRounding = 1e-9;
  if (TituloDirection == WobbleDirection::Right) {
    TituloAngle -= step_;
    if (TituloAngle <= -limit_ + kRounding) {
      TituloAngle = -limit_;
      TituloDirection = WobbleDirection::Left;
    }
  } else {
    TituloAngle += step_;
    if (TituloAngle >= limit_ - kRounding) {
      TituloAngle = limit_;
      TituloDirection = WobbleDirection::Right;
    }
  }
}

void MenuDisplay::on_create() {
  TituloAngle = 0;
  TituloDirection = WobbleDirection::Right;
  TituloName = "Dorvil!";
  Titulo2 = "Velmo";
  // The title is a menu context: a play track still running from a piano stops here.
  switch_to_track(game(), kMenuTrack);
}

void MenuDisplay::on_draw() {
  rt::Canvas& c = canvas();
  const double w = game().room().width, h = game().room().height;
  c.set_font("fontTitulo");
  c.set_halign(rt::HAlign::Center);
  c.set_valign(rt::VAlign::Middle);
  shadowed_text(c, w / 2, h / 6, TituloName, 4, 4, TituloAngle);
  shadowed_text(c, w / 2, h / 2 - 54, Titulo2, 4, 6, -TituloAngle);
  c.set_halign(rt::HAlign::Left);
  c.set_valign(rt::VAlign::Top);
  c.set_font("fontBotones");
  shadowed_text(c, 402, 578, "By TARVELO", 2, 2);
}

namespace {
struct Heading {
  const char* text;
  double x, y;
  int turn;  // +1 turns with the angle, -1 against it
};
constexpr Heading kHeadings[] = {
    {"Reto", 230, 82, +1}, {"Musical", 220, 146, -1}, {"Toca un", 700, 82, +1}, {"Piano", 700, 146, -1}};
}  // namespace

void SelectionDisplay::on_draw() {
  rt::Canvas& c = canvas();
  c.set_font("fontNota");
  c.set_halign(rt::HAlign::Center);
  c.set_valign(rt::VAlign::Middle);
  // All four black copies first, then the four white ones.
  c.set_colour(rt::kBlack);
  for (const Heading& t : kHeadings) c.text(t.x, t.y, t.text, t.turn * TituloAngle);
  c.set_colour(rt::kWhite);
  for (const Heading& t : kHeadings) c.text(t.x - 2, t.y - 2, t.text, t.turn * TituloAngle);
}

}  // namespace velmo
