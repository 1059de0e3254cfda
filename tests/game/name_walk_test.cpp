// Every name the game uses, checked against what it registers: the rooms' placements, the series table,
// the clef tables, and every type or room that the code creates, changes into or goes to by a written name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "levels/clefs.h"
#include "shell/series.h"
#include "tests/harness.h"
#include "tests/pending_names.h"

namespace {

// Every source and header of the game's folders, by file name, with its text.
std::vector<std::pair<std::string, std::string>> game_sources() {
  std::vector<std::pair<std::string, std::string>> sources;
  for (const char* folder : {"shell", "levels", "results", "worlds", "rhythm", "piano", "profile", "app"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(VELMO_SOURCE_DIR) + "/" + folder)) {
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      sources.emplace_back(entry.path().filename().string(), text.str());
    }
  }
  return sources;
}

struct Registry {
  test::GameFixture f;
  bool type(const std::string& name) const { return f.game.type_id(name) >= 0 || test::pending_name(name); }
  bool room(const std::string& name) const { return f.game.has_room(name); }
  bool sprite(const std::string& name) const { return f.game.assets().sprite(name) != nullptr; }
};

TEST(NameWalk, EveryPlacementOfEveryRoomNamesARegisteredType) {
  Registry r;
  ASSERT_GT(r.f.game.rooms().size(), 350u);
  for (const rt::RoomDef& room : r.f.game.rooms())
    for (const rt::Placement& p : room.placements) EXPECT_TRUE(r.type(p.type)) << "room " << room.name << ": " << p.type;
}

TEST(NameWalk, EverySeriesAndClefNameIsRegistered) {
  Registry r;
  for (const velmo::SeriesRow& s : velmo::all_series()) {
    SCOPED_TRACE(s.level_key);
    for (int n : {1, s.levels}) EXPECT_TRUE(r.room(velmo::level_room_name(s.series, n)));
    EXPECT_FALSE(r.room(velmo::level_room_name(s.series, s.levels + 1)));
    EXPECT_TRUE(r.room(s.results_room)) << s.results_room;
    for (const char* page : s.world_pages)
      if (page) {
        EXPECT_TRUE(r.room(page)) << page;
      }
    for (const char* type : {s.results_object, s.level_list_button, s.results_menu_button, s.next_or_retry_button,
                             s.level_menu_button})
      if (type) {
        EXPECT_TRUE(r.type(type)) << type;
      }
    EXPECT_TRUE(r.f.game.state()->get(s.score_name + std::to_string(s.levels))) << s.score_name;
    EXPECT_TRUE(r.f.game.state()->get(s.level_key)) << s.level_key;
  }
  for (const velmo::levels::Clef& c : velmo::levels::all_clefs())
    for (const char* type : {c.controller, c.staff_slot, c.note_glyph, c.ledger_glyph}) EXPECT_TRUE(r.type(type)) << type;
}

// A literal name passed to create, create_as, change_type, goto_room, place, a query (typed or not),
// listen_contact, set_sprite or set_mask in the game's sources: the walk reaches the code that no test plays.
TEST(NameWalk, EveryNameTheCodeCreatesOrGoesToIsRegistered) {
  Registry r;
  const std::regex call(
      R"re(\b(create|create_as<[\w:]+>|change_type|goto_room|place<[\w:]+>|listen_contact|overlapping|set_sprite|)re"
      R"re(set_mask|game(?:\(\))?\.(?:instances|first|count|destroy_all|all_of<[\w:]+>|first_of<[\w:]+>))\([^;"]*?"(\w+)")re");
  int seen = 0;
  for (const auto& [file, source] : game_sources()) {
    for (std::sregex_iterator m(source.begin(), source.end(), call), end; m != end; ++m) {
      const std::string what = (*m)[1], name = (*m)[2];
      const bool known = what == "goto_room"                        ? r.room(name)
                         : what == "set_sprite" || what == "set_mask" ? r.sprite(name)
                                                                      : r.type(name);
      EXPECT_TRUE(known) << file << ": " << what << " \"" << name << "\"";
      ++seen;
    }
  }
  EXPECT_GT(seen, 5) << "the walk found the calls it looks for";
}

// Game code asks the engine for the class it relies on (all_of, first_of, create_as, place), which casts
// once and reports a wrong class; a cast of its own would skip a miss silently.
TEST(SourceWalk, GameCodeHoldsNoDynamicCast) {
  const auto sources = game_sources();
  for (const auto& [file, source] : sources) EXPECT_EQ(source.find("dynamic_cast"), std::string::npos) << file;
  EXPECT_GT(sources.size(), 50u) << "the walk found the game's sources";
}

TEST(NameWalk, ThePendingListHoldsOnlyNamesNotYetBuilt) {
  Registry r;
  for (const std::string& name : test::kPendingNames)
    EXPECT_LT(r.f.game.type_id(name), 0) << name << " is built now: take it off the pending list";
}

}  // namespace
