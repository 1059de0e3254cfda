// What the staff shows for each note, and which button takes it, for the three clefs.
#include <gtest/gtest.h>

#include <set>

#include "levels/clefs.h"
#include "levels/staff.h"
#include "tests/levels/level_play.h"

namespace {

using namespace levels_test;
using velmo::levels::clef;

struct ClefCase {
  const char* room;
  Series series;
  // Draw value 1..13: the written pitch and the note name, as the staff of this clef reads.
  const char* pitches[13];
  int glyph_dy[13];   // where each glyph stands from its slot
};

const ClefCase kClefs[] = {
    {"Level1", Series::Treble,
     {"A4", "B4", "C5", "D4", "E4", "F4", "G4", "D5", "E5", "F5", "C4", "G5", "A5"},
     {-10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10}},
    {"LevelF1", Series::Bass,
     {"A2", "B2", "C4", "D3", "E2", "F2", "G2", "B3", "E3", "F3", "C3", "G3", "A3"},
     {-20, -20, -30, -20, -20, -20, -20, -25, -20, -20, -20, -20, -20}},
    {"LevelC1", Series::Alto,
     {"D3", "E3", "F3", "G3", "A3", "B3", "C4", "D4", "E4", "F4", "G4", "A4", "B4"},
     {-10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10}},
};

// The lowest and highest pitch of each staff carry their own ledger line.
bool on_ledger(Series s, const std::string& pitch) {
  static const char* ledgers[3][2] = {{"C4", "A5"}, {"E2", "C4"}, {"D3", "B4"}};
  return pitch == ledgers[int(s)][0] || pitch == ledgers[int(s)][1];
}

// C D E F G A B: DO RE MI FA SOL LA SI.
int name_of_pitch(const char* pitch) { return int(std::string("CDEFGAB").find(pitch[0])); }

Series series_of(const std::string& room) {
  return room.rfind("LevelF", 0) == 0 ? Series::Bass : room.rfind("LevelC", 0) == 0 ? Series::Alto : Series::Treble;
}

// A level room with its controller gone: the staff and buttons alone, answering opened by hand.
struct Bench {
  test::GameFixture f;
  explicit Bench(const char* room) : f(room) {
    f.nth(clef_type(room))->destroy();
    f.frames(4);  // the slots take their positions three frames after the start
  }
  static std::string clef_type(const std::string& room) { return clef(series_of(room)).controller; }
  void show(Flag note) {
    velmo::levels::clear(f.state(), velmo::levels::kAllFlags);
    velmo::levels::flag(f.state(), note) = 1;
    f.state().correcto = 0;
  }
};

TEST(Staff, EveryPresentedNoteShowsOnceAndIsRightOnExactlyOneButton) {
  for (const ClefCase& c : kClefs) {
    Bench b(c.room);
    const auto& table = clef(c.series);
    for (int v = 1; v <= 13; ++v) {
      const Flag note = table.presentation[v - 1].flag;
      SCOPED_TRACE(std::string(c.room) + " " + c.pitches[v - 1]);
      EXPECT_EQ(name_of(note), name_of_pitch(c.pitches[v - 1]));
      EXPECT_NE(note, unused_flag(c.series));

      // Exactly one glyph, of the ledger kind at the two ends of the staff.
      auto& g = b.f.game;
      g.destroy_all(table.note_glyph);
      g.destroy_all(table.ledger_glyph);
      b.show(note);
      b.f.frames(1);
      const bool ledger = on_ledger(c.series, c.pitches[v - 1]);
      EXPECT_EQ(g.count(table.ledger_glyph), ledger ? 1 : 0);
      EXPECT_EQ(g.count(table.note_glyph), ledger ? 0 : 1);
      auto* glyph = dynamic_cast<velmo::levels::NoteGlyph*>(g.first(ledger ? table.ledger_glyph : table.note_glyph));
      ASSERT_TRUE(glyph && glyph->slot);
      EXPECT_EQ(glyph->x - glyph->slot->x, 300);
      EXPECT_EQ(glyph->y - glyph->slot->y, c.glyph_dy[v - 1]);

      // Right on the button of its name only.
      int right = 0;
      for (int name = 0; name < 7; ++name) {
        b.f.state().swich = 1;
        b.f.state().correcto = 0;
        b.f.tap(button(c.series, name));
        const bool is_right = b.f.state().correcto == 1;
        EXPECT_EQ(is_right, name == name_of(note)) << button(c.series, name);
        right += is_right;
      }
      EXPECT_EQ(right, 1);
    }
  }
}

TEST(Staff, RoomsOfASeriesHoldTheSameCast) {
  const struct {
    const char* rooms[2];
    const char* slot;
    int lines[5];
  } series[] = {
      {{"Level1", "Level113"}, "objPentagrama", {2, 4, 6, 8, 10}},
      {{"LevelF1", "LevelF113"}, "objPentagramaF", {3, 5, 7, 9, 11}},
      {{"LevelC1", "LevelC113"}, "objPentaramaC", {3, 5, 7, 9, 11}},
  };
  for (const auto& s : series) {
    for (const char* room : s.rooms) {
      SCOPED_TRACE(room);
      test::GameFixture f(room);
      f.frames(2);
      auto slots = f.game.instances(s.slot);
      ASSERT_EQ(slots.size(), 13u);
      std::set<int> numbers, with_line;
      for (rt::Instance* i : slots) {
        auto* slot = dynamic_cast<velmo::levels::StaffSlot*>(i);
        for (int n = 0; n < 13; ++n)
          if (slot->llave[n] == 1) numbers.insert(n + 1);
        if (slot->l == 1) with_line.insert(int(std::find(slot->llave.begin(), slot->llave.end(), 1) - slot->llave.begin()) + 1);
      }
      EXPECT_EQ(numbers.size(), 13u);
      EXPECT_EQ(with_line, std::set<int>(std::begin(s.lines), std::end(s.lines)));
      EXPECT_EQ(f.canvas.sprites("sprPentagrama").size(), 5u);
      EXPECT_EQ(f.canvas.sprites("sprPentagrama2").size(), 8u);
      EXPECT_EQ(f.game.count(Bench::clef_type(room)), 1);
      for (int name = 0; name < 7; ++name) EXPECT_EQ(f.game.count(button(series_of(room), name)), 1);
    }
  }
}

TEST(Staff, HintsShowUpToLevelTenOfTheClefsOwnLevel) {
  const struct {
    const char* room;
    Series series;
    double other_level;  // the treble level while a bass level plays, and so on
    bool hints;
  } cases[] = {
      {"Level10", Series::Treble, 50, true},
      {"Level11", Series::Treble, 1, false},
      {"LevelF10", Series::Bass, 50, true},
      {"LevelF11", Series::Bass, 1, false},
      {"LevelC10", Series::Alto, 50, true},
      {"LevelC11", Series::Alto, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    test::GameFixture f(c.room);
    vary_notes(f);
    auto& s = f.state();
    for (double* other : {&s.nivel, &s.nivelF, &s.nivelC})
      if (other != &(s.*velmo::series(c.series).level)) *other = c.other_level;
    ASSERT_TRUE(run_until(f, [&] { return s.contador == 1; }));
    f.frames(1);
    const char* hint = hint_of(*shown(f, c.series));
    auto calls = f.canvas.texts(hint);
    if (!c.hints) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), 2u);  // the pile draws as one glyph
    EXPECT_EQ(calls[0].state.colour, rt::kBlack);
    EXPECT_EQ(calls[1].state.colour, rt::kWhite);
    EXPECT_EQ(calls[0].x, calls[1].x + 1);
    EXPECT_EQ(calls[0].y, calls[1].y + 1);
    EXPECT_EQ(calls[1].state.font, "font0");
  }
}

TEST(Staff, HintPointsOfTheTwoGlyphKinds) {
  const struct {
    Flag note;
    const char* hint;
    double dx, dy;  // from the glyph
  } cases[] = {{Flag::G, "Sol", -7, 0}, {Flag::A, "La", 0, 0}, {Flag::C0, "Do", 5, 5}, {Flag::A1, "La", 5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hint);
    Bench b("Level2");
    b.show(c.note);
    b.f.frames(2);
    rt::Instance* glyph = b.f.game.first(c.note == Flag::C0 || c.note == Flag::A1 ? "objNota2" : "objNota");
    ASSERT_TRUE(glyph);
    auto calls = b.f.canvas.texts(c.hint);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].x, glyph->x + c.dx);
    EXPECT_EQ(calls[1].y, glyph->y + c.dy);
  }
}

// One glyph a frame while the note stands; they all go an eighth of a second (8 frames) after the last.
TEST(Staff, GlyphPileGrowsWhileTheNoteStandsAndGoesAfterAnEighth) {
  Bench b("Level2");
  auto& g = b.f.game;
  b.show(Flag::E);
  b.f.frames(30);
  EXPECT_EQ(g.count("objNota"), 30);
  EXPECT_EQ(b.f.canvas.sprites("sprNota").size(), 1u);  // drawn as the one glyph it looks like
  b.f.state().correcto = 1;
  b.f.frames(1);
  EXPECT_EQ(b.f.canvas.sprites("sprNota")[0].frame, 1);
  b.f.state().correcto = -1;
  b.f.frames(1);
  EXPECT_EQ(b.f.canvas.sprites("sprNota")[0].frame, 2);

  velmo::levels::clear(b.f.state(), velmo::levels::kAllFlags);  // the window closes
  b.f.frames(7);
  EXPECT_EQ(g.count("objNota"), 32);
  EXPECT_TRUE(b.f.canvas.texts("Mi").empty());  // the hint goes at once, the glyph stays
  b.f.frames(1);
  EXPECT_EQ(g.count("objNota"), 0);
}

// The next note at another place removes the old glyph with the rest; its own slot adds one again.
TEST(Staff, RemovalTakesEveryGlyphOfTheClefButTheNewNoteReturnsAtOnce) {
  Bench b("Level2");
  auto& g = b.f.game;
  b.show(Flag::E);
  b.f.frames(10);
  velmo::levels::clear(b.f.state(), velmo::levels::kAllFlags);
  b.f.frames(2);
  b.show(Flag::A1);  // a ledger note
  b.f.frames(5);
  EXPECT_EQ(g.count("objNota"), 10);
  EXPECT_EQ(g.count("objNota2"), 5);
  b.f.frames(1);  // eight frames after E's last glyph
  EXPECT_EQ(g.count("objNota"), 0);
  EXPECT_EQ(g.count("objNota2"), 1);
}

// A clock that stands still draws the same note at every presentation: it stays on the staff through
// the two-frame gap, without its hint, and its pile goes on growing.
TEST(Staff, TheSameNoteAgainStaysThroughTheGap) {
  test::GameFixture f("Level7");
  f.game.random() = rt::Random([] { return std::uint64_t(5); });
  auto& s = f.state();
  ASSERT_TRUE(run_until(f, [&] { return s.contador == 1; }));
  const Flag note = *shown(f, Series::Treble);
  const char* glyph = note == Flag::C0 || note == Flag::A1 ? "objNota2" : "objNota";
  f.frames(60);  // the window closes
  ASSERT_FALSE(shown(f, Series::Treble));
  for (int gap = 0; gap < 2; ++gap) {
    EXPECT_EQ(f.game.count(glyph), 60);
    EXPECT_TRUE(f.canvas.texts(hint_of(note)).empty());
    if (gap == 0) f.frames(1);
  }
  f.frames(1);
  EXPECT_EQ(shown(f, Series::Treble), note);
  EXPECT_EQ(f.game.count(glyph), 61);
  EXPECT_EQ(f.canvas.texts(hint_of(note)).size(), 2u);
}

TEST(NoteButtons, PressSquashesTheImageButNotTheLabel) {
  Bench b("LevelC3");
  b.f.state().swich = 0;
  b.f.press("objSol");
  b.f.frames(1);
  rt::Instance* sol = b.f.nth("objSol");
  EXPECT_EQ(sol->image_yscale, 0.8);
  EXPECT_EQ(b.f.state().correcto, 0);  // answering closed: nothing judged
  EXPECT_EQ(starts(b.f, "sndIncorrecto"), 0);
  auto label = b.f.canvas.texts("SOL");
  ASSERT_EQ(label.size(), 1u);
  EXPECT_EQ(label[0].x, sol->x + 10);
  EXPECT_EQ(label[0].y, sol->y + 20);
  EXPECT_EQ(label[0].state.font, "fontNota");
  EXPECT_EQ(label[0].xscale, 1);
  b.f.release("objLa");  // released off the button: it stays squashed
  b.f.frames(1);
  EXPECT_EQ(sol->image_yscale, 0.8);
  b.f.release("objSol");
  b.f.frames(1);
  EXPECT_EQ(sol->image_yscale, 1);
  EXPECT_EQ(b.f.canvas.texts("DO")[0].x, b.f.nth("objDoC")->x + 30);
}

TEST(NoteButtons, ButtonsAreLargeEnoughForAFinger) {
  for (const char* room : {"Level1", "LevelF1", "LevelC1"}) {
    test::GameFixture f(room);
    for (int name = 0; name < 7; ++name) {
      rt::Instance* b = f.nth(button(series_of(room), name));
      ASSERT_TRUE(b);
      rt::BBox box = b->box();
      EXPECT_GE(box.right - box.left + 1, 110);
      EXPECT_GE(box.bottom - box.top + 1, 110);
    }
  }
}

struct Leftover {
  const char* from;  // a level left while this flag's note stood
  Series from_series;
  Flag flag;
  const char* to;
  Series to_series;
  const char* button;  // the button of that name in the new room, which must not take the leftover
};

// A flag left at 1 by another clef's note never makes a press right in a clef that does not use it.
TEST(NoteButtons, ALeftoverFlagFromAnotherClefIsNeverRight) {
  const Leftover cases[] = {
      {"LevelF101", Series::Bass, Flag::B1, "Level1", Series::Treble, "objSi"},
      {"LevelC101", Series::Alto, Flag::B1, "Level1", Series::Treble, "objSi"},
      {"Level101", Series::Treble, Flag::C, "LevelC1", Series::Alto, "objDoC"},
      {"LevelF101", Series::Bass, Flag::C, "LevelC1", Series::Alto, "objDoC"},
  };
  for (const Leftover& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    test::GameFixture f(c.from);
    vary_notes(f);
    auto& s = f.state();
    ASSERT_TRUE(run_until(f, [&] { return velmo::levels::flag(s, c.flag) == 1; }, 20000));
    f.game.goto_room(c.to);  // left mid-note, as through the level menu button
    f.frames(1);
    ASSERT_EQ(velmo::levels::flag(s, c.flag), 1);
    ASSERT_TRUE(run_until(f, [&] {
      auto note = shown(f, c.to_series);
      return s.swich == 1 && note && name_of(*note) != name_of(c.flag);
    }));
    f.tap(c.button);
    EXPECT_EQ(s.correcto, -1);
    EXPECT_EQ(s.marcador, 0);
    // The new clef never clears it, at a window close either.
    ASSERT_TRUE(run_until(f, [&] { return !shown(f, c.to_series); }));
    EXPECT_EQ(velmo::levels::flag(s, c.flag), 1);
  }
}

}  // namespace
