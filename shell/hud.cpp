/*
 * Draws label and value rows from the shared counters, then the player's name, with font and
 * alignment set once for all.
 */
#include "shell/hud.h"

#include "shell/draw.h"

namespace velmo {

namespace {

constexpr rt::Colour kGreen = rt::make_colour(0, 128, 0);
constexpr double kLabelX = 550, kValueX = 720, kNameY = 20, kNameStep = 30;

}  // namespace

void draw_level_hud(rt::Canvas& c, const SharedState& s, double level, double name_x) {
  c.set_font("fontMarcador");
  c.set_halign(rt::HAlign::Left);
  c.set_valign(rt::VAlign::Top);
  const struct {
    const char* label;
    double y, value;
  } rows[] = {{"NIVEL:", 60, level}, {"PUNTOS:", 100, s.marcador}, {"CUENTA:", 140, s.contador}};
  for (const auto& r : rows) {
    c.set_colour(rt::kBlack);
    c.text(kLabelX, r.y, r.label);
    c.set_colour(kGreen);
    c.text(kValueX, r.y, whole_number(r.value));
  }
  // name_row uses the current colour, still green after the last value; slot 2 lands at name_x +
  // 60.
  c.set_colour(rt::kBlack);
  name_row(c, s.Nombre, name_x, kNameStep, kNameY);
}

}  // namespace velmo
