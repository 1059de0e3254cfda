#include "shell/draw.h"

#include <cmath>
#include <cstdio>

namespace velmo {

void shadowed_text(rt::Canvas& c, double x, double y, const std::string& s, double left, double up, double angle) {
  c.set_colour(rt::kBlack);
  c.text(x, y, s, angle);
  c.set_colour(rt::kWhite);
  c.text(x - left, y - up, s, angle);
}

void button_caption(rt::Canvas& c, double x, double y, const std::string& s, const std::string& font) {
  c.set_font(font);
  c.set_colour(rt::kBlack);
  c.set_halign(rt::HAlign::Left);
  c.set_valign(rt::VAlign::Top);
  c.text(x, y, s);
}

std::string whole_number(double v) {
  char digits[320];                                                     // the largest double has 309 digits
  std::snprintf(digits, sizeof digits, "%.0f", std::round(v) + 0.0);  // + 0.0 makes -0 read 0
  return digits;
}

void name_row(rt::Canvas& c, const std::array<std::string, kNameSlots>& name, double x, double dx, double y) {
  for (int i = 0; i < int(name.size()); ++i)
    if (!name[i].empty()) c.text(x + dx * i, y, name[i]);
}

}  // namespace velmo
