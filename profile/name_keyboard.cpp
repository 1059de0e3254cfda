#include "profile/name_keyboard.h"

#include "shell/context.h"
#include "shell/draw.h"

namespace velmo::profile {

namespace {

// A cursor outside 0 to 10, or between whole numbers, can only come from outside the keyboard: it
// writes no slot.
int cursor(const SharedState& s) {
  const double c = s.control;
  return c >= 0 && c <= kNameSlots && c == int(c) ? int(c) : -1;
}

void fill_next(SharedState& s, const std::string& text) {
  const int at = cursor(s);
  if (at < 0 || at >= kNameSlots) return;
  s.Nombre[at] = text;
  s.control = at + 1;
}

struct Offset {
  const char* labels;  // the labels placed there, separated by spaces
  LabelOffset at;
};
// The labels off the common place of their kind; every digit and action key is listed.
constexpr Offset kOffsets[] = {
    {"A C N V", {8, -3}},  {"Y", {7, -3}},      {"M Z", {5, -3}},          {"W", {0, -3}},
    {"l", {13, -5}},       {"z", {8, -5}},      {"m", {4, -5}},            {"w", {3, -5}},
    {"g p", {10, -10}},    {"j", {12, -10}},    {"q", {8, -10}},           {"x", {10, -8}},  {"y", {10, -12}},
    {"1 2", {10, -3}},     {"3 4 5 6 7 9", {8, -3}}, {"8", {6, -3}},       {"0 <= =>", {3, -3}},
};
// The common place of the capital and of the small letters.
constexpr LabelOffset kCapital{10, -3}, kSmall{10, -5};

}  // namespace

void type_character(SharedState& s, const std::string& character) { fill_next(s, character); }

void type_blank(SharedState& s) { fill_next(s, ""); }

void erase_last(SharedState& s) {
  const int at = cursor(s);
  if (at <= 0) return;
  s.control = at - 1;
  s.Nombre[at - 1] = "";
}

void NameKey::on_create() {
  L = M = N = 0;
  set_sprite("sprLetra");
}

KeyKind NameKey::kind() const {
  if ((L >= 1 && L <= 26) || (M >= 1 && M <= 26) || (N >= 1 && N <= 10)) return KeyKind::Character;
  if (N == 11) return KeyKind::Delete;
  if (N == 12) return KeyKind::Blank;
  return KeyKind::None;
}

std::string NameKey::label() const {
  if (L >= 1 && L <= 26) return std::string(1, char('A' + L - 1));
  if (M >= 1 && M <= 26) return std::string(1, char('a' + M - 1));
  if (N >= 1 && N <= 9) return std::string(1, char('0' + N));
  if (N == 10) return "0";
  if (N == 11) return "<=";
  if (N == 12) return "=>";
  return "";
}

void NameKey::on_press() {
  SharedState& s = shared(*this);
  switch (kind()) {
    case KeyKind::Character: type_character(s, label()); break;
    case KeyKind::Blank: type_blank(s); break;
    case KeyKind::Delete: erase_last(s); break;
    case KeyKind::None: break;
  }
}

void NameKey::on_draw() {
  draw_self();
  const std::string text = label();
  const LabelOffset at = label_offset(text);
  button_caption(canvas(), x + at.dx, y + at.dy, text);
}

LabelOffset label_offset(const std::string& label) {
  for (const Offset& o : kOffsets) {
    const std::string padded = std::string(" ") + o.labels + " ";
    if (padded.find(" " + label + " ") != std::string::npos) return o.at;
  }
  if (label.size() == 1 && label[0] >= 'a' && label[0] <= 'z') return kSmall;
  return kCapital;
}

void register_name_keyboard_types(rt::Game& game) { game.register_type<NameKey>("objLetra"); }

}  // namespace velmo::profile
