// What a child hears in a level: every note sounds the pitch written where the staff shows it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "assets/baker/notes.h"
#include "levels/staff.h"
#include "tests/assets/sample_pitch.h"
#include "tests/levels/level_play.h"

namespace {

using namespace levels_test;

// A staff position: the slot number its strip has in every room of the clef, and what is written there.
struct Position {
  int slot;
  const char* pitch;
  const char* sample;
};

struct ClefSounds {
  const char* room;  // the fastest level: a note every half second and 200 of them
  Series series;
  const char* slot_type;
  Position positions[13];  // from the ledger line below to the ledger line above
};

const ClefSounds kClefs[] = {
    {"Level113", Series::Treble, "objPentagrama",
     {{11, "C4", "sndDo1"}, {1, "D4", "sndRe1"}, {2, "E4", "sndMi1"}, {3, "F4", "sndFa1"}, {4, "G4", "sndSol1"},
      {5, "A4", "sndLa1"}, {6, "B4", "sndSi"}, {7, "C5", "sndDo2"}, {8, "D5", "sndRe2"}, {9, "E5", "sndMi2"},
      {10, "F5", "sndFa2"}, {12, "G5", "sndSol2"}, {13, "A5", "sndLa2"}}},
    {"LevelF113", Series::Bass, "objPentagramaF",
     {{1, "E2", "sndMiF"}, {2, "F2", "sndFaF"}, {3, "G2", "sndSolF"}, {4, "A2", "sndLaF"}, {5, "B2", "sndSi1"},
      {6, "C3", "sndDoGrave"}, {7, "D3", "sndReGrave"}, {8, "E3", "sndMiGrave"}, {9, "F3", "sndFaGrave"},
      {10, "G3", "sndSolGrave"}, {11, "A3", "sndLaGrave"}, {12, "B3", "sndSiGrave"}, {13, "C4", "sndDo1"}}},
    {"LevelC113", Series::Alto, "objPentaramaC",
     {{1, "D3", "sndReGrave"}, {2, "E3", "sndMiGrave"}, {3, "F3", "sndFaGrave"}, {4, "G3", "sndSolGrave"},
      {5, "A3", "sndLaGrave"}, {6, "B3", "sndSiGrave"}, {7, "C4", "sndDo1"}, {8, "D4", "sndRe1"},
      {9, "E4", "sndMi1"}, {10, "F4", "sndFa1"}, {11, "G4", "sndSol1"}, {12, "A4", "sndLa1"}, {13, "B4", "sndSi"}}},
};

bool answer_or_track(const std::string& sound) {
  return sound == "sndFondo" || sound == "sndIntro" || sound == "sndIncorrecto" || sound == "sndAcierto" ||
         sound == "sndCorecto" || sound == "sndBotones";
}

// The slot number of the strip under the newest glyph: the note just presented.
int newest_glyph_slot(const test::GameFixture& f, const char* slot_type) {
  const velmo::levels::StaffSlot* newest = nullptr;
  for (rt::Instance* i : f.game.instances(slot_type)) {
    auto* s = dynamic_cast<velmo::levels::StaffSlot*>(i);
    if (s && s->newest_glyph && (!newest || s->newest_glyph > newest->newest_glyph)) newest = s;
  }
  if (!newest) return 0;
  for (int k = 0; k < velmo::levels::kPositions; ++k)
    if (newest->llave[k] == 1) return k + 1;
  return 0;
}

// A whole level, unanswered: each presentation's sample, by the staff position its glyph stands on.
TEST(LevelSounds, EveryStaffPositionSoundsItsWrittenPitch) {
  for (const ClefSounds& c : kClefs) {
    SCOPED_TRACE(c.room);
    test::GameFixture f(c.room);
    vary_notes(f);
    std::map<int, std::string> heard;  // slot number -> the sample its notes started
    int presentations = 0;
    for (int frame = 0; frame < 20000 && f.game.room_name() == c.room; ++frame) {
      f.frames(1);
      for (const rt::SoundStart& s : f.game.mixer().take_started()) {
        if (answer_or_track(s.name)) continue;
        ++presentations;
        if (f.game.room_name() != c.room) continue;  // the presentation that ends the level leaves at once
        const int slot = newest_glyph_slot(f, c.slot_type);
        ASSERT_NE(slot, 0) << s.name << " started with no note on the staff";
        auto [it, first] = heard.emplace(slot, s.name);
        EXPECT_EQ(it->second, s.name) << "slot " << slot << " sounded two samples";
        EXPECT_EQ(s.priority, 100);
        EXPECT_FALSE(s.loop);
      }
    }
    EXPECT_EQ(presentations, 201) << "200 notes and the one that ends the level";
    for (const Position& p : c.positions) {
      SCOPED_TRACE(p.pitch);
      ASSERT_TRUE(heard.count(p.slot)) << "slot " << p.slot << " never came up";
      EXPECT_EQ(heard[p.slot], p.sample);
      EXPECT_EQ(test_assets::written_key(heard[p.slot]), bake::parse_key(p.pitch)) << heard[p.slot];
    }
    EXPECT_EQ(heard.size(), 13u);
  }
}

}  // namespace
