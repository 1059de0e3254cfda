#include "shell/draw.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmo {

namespace {
constexpr double kExactWhole = 9007199254740992.0;  // 2^53: every whole double below it is a long long
}  // namespace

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

// Drawn every frame for every counter on the screen: the usual small values skip printf's float formatting.
std::string whole_number(double v) {
  const double r = std::round(v) + 0.0;  // + 0.0 makes -0 read 0
  char digits[320];                      // the largest double has 309 digits
  if (std::fabs(r) < kExactWhole) {
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(r)).ptr;
    return std::string(digits, end);
  }
  std::snprintf(digits, sizeof digits, "%.0f", r);
  return digits;
}

void name_row(rt::Canvas& c, const std::array<std::string, kNameSlots>& name, double x, double dx, double y) {
  for (int i = 0; i < int(name.size()); ++i)
    if (!name[i].empty()) c.text(x + dx * i, y, name[i]);
}

}  // namespace velmo
