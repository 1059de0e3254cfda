// What a lesson and the drill show and start: the HUD, the name row, the time signature, the overlay,
// the tracks, and the captions of Tap and "Menu".
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "tests/rhythm/lesson_play.h"

namespace {

using namespace rhythm_test;

constexpr rt::Colour kGreen = rt::make_colour(0, 128, 0);

std::optional<rt::DrawCall> text_at(const test::Headless& f, const std::string& s, double x, double y) {
  for (const rt::DrawCall& c : f.canvas.texts(s))
    if (c.x == x && c.y == y) return c;
  return std::nullopt;
}

struct Screen {
  const char* room;
  const char* level;      // shown after "NIVEL:"
  bool time_signature;    // 4/4, in the lessons only
};

TEST(LessonScreen, TheHudShowsTheLevelThePointsTheCountAndTheNameRow) {
  const Screen cases[] = {
      {"Ritmica11", "11", true},       // from the room, whatever nivelR was before
      {"PracticaRitmica", "12", false},  // the drill shows the treble series' level
  };
  for (const Screen& c : cases) {
    SCOPED_TRACE(c.room);
    test::GameFixture f("Seleccion");
    auto& s = f.state();
    s.nivelR = 2;
    s.nivel = 12;
    s.Nombre = {"L", "u", "", "a", "", "", "", "", "", ""};
    f.game.goto_room(c.room);
    f.frames(1);
    s.marcador = 7;
    s.contador = 9;
    f.frames(1);
    for (auto [label, y] : {std::pair{"NIVEL:", 60.0}, {"PUNTOS:", 100.0}, {"CUENTA:", 140.0}}) {
      const std::optional<rt::DrawCall> l = text_at(f, label, 550, y);
      ASSERT_TRUE(l) << label;
      EXPECT_EQ(l->state.colour, rt::kBlack);
      EXPECT_EQ(l->state.font, "fontMarcador");
    }
    for (auto [value, y] : {std::pair{c.level, 60.0}, {"7", 100.0}, {"9", 140.0}}) {
      const std::optional<rt::DrawCall> v = text_at(f, value, 720, y);
      ASSERT_TRUE(v) << value;
      EXPECT_EQ(v->state.colour, kGreen);
    }
    for (auto [letter, x] : {std::pair{"L", 550.0}, {"u", 580.0}, {"a", 640.0}}) {
      const std::optional<rt::DrawCall> n = text_at(f, letter, x, 20);
      ASSERT_TRUE(n) << letter;
      EXPECT_EQ(n->state.halign, rt::HAlign::Left);
      EXPECT_EQ(n->state.valign, rt::VAlign::Top);
    }
    EXPECT_EQ(f.canvas.texts("").size(), 0u) << "an empty slot draws nothing";
    const auto fours = f.canvas.texts("4");
    EXPECT_EQ(fours.size(), c.time_signature ? 2u : 0u);
    if (c.time_signature) {
      ASSERT_TRUE(text_at(f, "4", 120, 180));
      ASSERT_TRUE(text_at(f, "4", 120, 285));
      EXPECT_EQ(text_at(f, "4", 120, 180)->state.font, "fontNota");
    }
  }
}

// Both start the play track and lay out the same overlay: the lessons' own "Menu", the three star slots.
TEST(LessonScreen, LessonAndDrillSwitchToThePlayTrackAndCreateTheOverlay) {
  for (const char* room : {"Ritmica1", "PracticaRitmica"}) {
    SCOPED_TRACE(room);
    test::GameFixture f("Seleccion");
    f.game.mixer().play("sndIntro", 100, true);  // as the title screen left it
    f.game.goto_room(room);
    f.frames(2);
    EXPECT_EQ(f.copies("sndIntro"), 0);
    EXPECT_EQ(f.copies("sndFondo"), 1);
    for (auto [type, x, y] : {std::tuple{"objEstrellabloc", 780, 25}, {"objEstrellabloc2", 830, 15},
                              {"objEstrellabloc3", 880, 25}, {"objMundosRit", 448, 128}}) {
      rt::Instance* i = f.nth(type);
      ASSERT_NE(i, nullptr) << type;
      EXPECT_EQ(i->x, x);
      EXPECT_EQ(i->y, y);
    }
    rt::Instance* menu = f.nth("objMundosRit");
    const std::optional<rt::DrawCall> caption = text_at(f, "Menu", menu->x + 5, menu->y + 18);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->state.font, "fontPausa");
    rt::Instance* tap = f.nth("objTap");
    ASSERT_TRUE(text_at(f, "Tap", tap->x + 20, tap->y + 43));
    EXPECT_EQ(text_at(f, "Tap", tap->x + 20, tap->y + 43)->state.font, "fontBotones");
  }
}

// The star slots of a lesson light at 35, 37 and 40 points, even when the clefs' levels are far on.
TEST(LessonScreen, TheStarSlotsLightAtTheLessonsTier) {
  test::GameFixture f("Ritmica2");
  auto& s = f.state();
  s.nivel = s.nivelF = s.nivelC = 100;
  f.frames(1);
  for (auto [points, lit] : {std::pair{34, 0}, {35, 1}, {37, 2}, {40, 3}}) {
    s.marcador = points;
    f.frames(1);
    EXPECT_EQ(f.game.count("objEstrellaMundos"), lit) << points;
  }
}

// "Ritmica" on the mode choice leads to the rhythm world without a click.
TEST(LessonScreen, TheRhythmWorldButtonPlaysNoClick) {
  test::GameFixture f("Seleccion");
  f.tap("objRitmica");
  EXPECT_EQ(f.game.room_name(), "MundoRitmica");
  EXPECT_EQ(starts(f, "sndBotones"), 0);
}

}  // namespace
