// The title and mode-choice screens: the wobble, the shadowed texts and where they stand.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/harness.h"

namespace {

// The angle of the first copy (black) of a text in the last frame.
double angle_of(const test::GameFixture& f, const std::string& text) {
  // The canvas returns the calls in drawing order, so index 0 is the black copy and index 1 the
  // white one laid over it.
  auto t = f.canvas.texts(text);
  EXPECT_EQ(t.size(), 2u) << text;
  // The size check above does not stop the function, so this return keeps the indexing below in
  // range. NAN compares false with everything, so the caller's own check on the angle fails as
  // well.
  if (t.size() != 2) return NAN;
  EXPECT_EQ(t[0].angle, t[1].angle) << text << ": both copies turn alike";
  return t[0].angle;
}

TEST(Wobble, TitleWordsTurnAgainstEachOther) {
  test::GameFixture f;
  struct Row {
    int frame;
    double upper;  // "Dorvil!"; "Velmo" turns the other way
  };
  // The angle moves 0.4 a frame between -6 and 6: 15 frames down to -6, 30 up to 6, 30 down again.
  // Frame 16 is thus back at -5.6, frame 30 at 0, and frame 75 repeats frame 15 after a full swing
  // of 60.
  const Row rows[] = {{1, -0.4}, {14, -5.6}, {15, -6}, {16, -5.6}, {30, 0}, {44, 5.6}, {45, 6}, {46, 5.6}, {75, -6}};
  int at = 0;
  for (const Row& r : rows) {
    // Rows name absolute frames while the fixture advances by a count, so the second row runs 14 -
    // 1 = 13 more.
    f.frames(r.frame - at);
    at = r.frame;
    EXPECT_NEAR(angle_of(f, "Dorvil!"), r.upper, 1e-9) << "frame " << r.frame;
    EXPECT_NEAR(angle_of(f, "Velmo"), -r.upper, 1e-9) << "frame " << r.frame;
  }
}

TEST(Wobble, NeverPassesItsLimitAndReachesItEveryHalfSwing) {
  test::GameFixture f;
  int at_limit = 0;
  for (int frame = 1; frame <= 6000; ++frame) {
    f.frames(1);
    double a = angle_of(f, "Dorvil!");
    ASSERT_LE(std::abs(a), 6.0) << "frame " << frame;
    // The comparison is exact on purpose: a sum of 0.4 steps that drifted would miss 6.0 and lower
    // the count. Limits fall on frames 15, 45 and so on up to 5985, which makes 200.
    if (std::abs(a) == 6.0) ++at_limit;
  }
  EXPECT_EQ(at_limit, 200) << "one frame at a limit per 30 frames";
}

TEST(Wobble, ModeHeadingsAlternateTheirTurn) {
  test::GameFixture f("Seleccion");
  // Frame 15 is the first limit, where the two directions lie furthest apart.
  f.frames(15);
  EXPECT_NEAR(angle_of(f, "Reto"), -6, 1e-9);
  EXPECT_NEAR(angle_of(f, "Musical"), 6, 1e-9);
  EXPECT_NEAR(angle_of(f, "Toca un"), -6, 1e-9);
  EXPECT_NEAR(angle_of(f, "Piano"), 6, 1e-9);
}

TEST(Wobble, ReturnToTheTitleStartsItAgain) {
  test::GameFixture f("Seleccion");
  // By frame 20 the wobble has turned at its limit and come back to 4 from the middle, so the
  // title's -0.4 below shows a fresh start.
  f.frames(20);
  f.tap("objBotonReversa");  // "INICIO"; the release frame is the title's first
  ASSERT_EQ(f.game.room_name(), "Menu");
  EXPECT_NEAR(angle_of(f, "Dorvil!"), -0.4, 1e-9);
}

struct Shadowed {
  const char* room;
  const char* text;
  double x, y;           // the black copy
  double left, up;       // the white copy's offset up and to the left
  const char* font;
  rt::HAlign halign;
  int turn;              // +1 with the wobble's angle, -1 against it, 0 never turned
};

TEST(ShadowedTexts, StandWhereTheyBelong) {
  using H = rt::HAlign;
  // Offsets are subtracted from the black copy: "Dorvil!" has black at 512,128 and white at
  // 508,124.
  const Shadowed rows[] = {
      {"Menu", "Dorvil!", 512, 128, 4, 4, "fontTitulo", H::Center, +1},
      {"Menu", "Velmo", 512, 330, 4, 6, "fontTitulo", H::Center, -1},
      {"Menu", "By TARVELO", 402, 578, 2, 2, "fontBotones", H::Left, 0},
      {"Seleccion", "Reto", 230, 82, 2, 2, "fontNota", H::Center, +1},
      {"Seleccion", "Musical", 220, 146, 2, 2, "fontNota", H::Center, -1},
      {"Seleccion", "Toca un", 700, 82, 2, 2, "fontNota", H::Center, +1},
      {"Seleccion", "Piano", 700, 146, 2, 2, "fontNota", H::Center, -1},
  };
  for (const Shadowed& r : rows) {
    // A fresh game for each row keeps the look at frame 1, where the wobble is one step from rest.
    test::GameFixture f(r.room);
    f.frames(1);
    auto t = f.canvas.texts(r.text);
    ASSERT_EQ(t.size(), 2u) << r.text;
    EXPECT_EQ(t[0].state.colour, rt::kBlack) << r.text;
    EXPECT_EQ(t[1].state.colour, rt::kWhite) << r.text;
    EXPECT_EQ(t[0].x, r.x) << r.text;
    EXPECT_EQ(t[0].y, r.y) << r.text;
    EXPECT_EQ(t[1].x, r.x - r.left) << r.text;
    EXPECT_EQ(t[1].y, r.y - r.up) << r.text;
    for (const auto& c : t) {
      EXPECT_EQ(c.state.font, r.font) << r.text;
      EXPECT_EQ(c.state.halign, r.halign) << r.text;
      // The table has no column for this: centred texts are also centred vertically, and the
      // left-aligned one hangs from its top.
      EXPECT_EQ(c.state.valign, r.halign == H::Center ? rt::VAlign::Middle : rt::VAlign::Top) << r.text;
      EXPECT_NEAR(c.angle, r.turn * -0.4, 1e-9) << r.text << ": the first frame's wobble";
      EXPECT_EQ(c.xscale, 1) << r.text;
      EXPECT_EQ(c.alpha, 1) << r.text;
    }
  }
}

TEST(ShadowedTexts, ModeHeadingsDrawEveryBlackCopyBeforeAnyWhite) {
  test::GameFixture f("Seleccion");
  f.frames(1);
  std::vector<rt::Colour> colours;
  for (const rt::DrawCall& d : f.canvas.last_frame())
    if (d.kind == rt::DrawCall::Text && d.state.font == "fontNota") colours.push_back(d.state.colour);
  // Four headings give eight calls. Drawn pair by pair, a later heading's shadow could fall on the
  // white of an earlier one.
  EXPECT_EQ(colours, (std::vector<rt::Colour>{rt::kBlack, rt::kBlack, rt::kBlack, rt::kBlack, rt::kWhite, rt::kWhite,
                                              rt::kWhite, rt::kWhite}));
}

}  // namespace
