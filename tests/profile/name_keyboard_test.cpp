// The name keyboard: 64 keys typing into the ten name slots at the cursor, played on the registration
// screen.
#include <gtest/gtest.h>

#include <set>

#include "profile/name_keyboard.h"
#include "tests/profile/profile_play.h"

namespace {

using velmo::profile::NameKey;
using Name = std::array<std::string, 10>;

// Types on the keyboard of the registration screen and compares the ten slots of Nombre and the
// cursor control with what the keys should leave there. A character goes into the slot at the
// cursor and moves it on, "=>" moves it on and leaves the slot empty, and "<=" steps back and
// empties the slot it reaches. The cursor runs from 0 to 10, where 10 means that the name is full.
// The other tests check the set of keys, their size and spacing, where their labels are drawn, and
// that they make no sound.
struct KeyboardFixture : test::GameFixture {
  KeyboardFixture() : GameFixture("Registro") { frames(12); }
};

struct Typing {
  const char* name;
  std::vector<std::string> keys;
  // Slots not listed are empty strings, so {"", "A"} is a gap, an A and eight empty slots.
  Name slots;
  // The slot the next character would go to, which is also the number of slots used, blanks
  // included.
  int cursor;
};

const std::vector<std::string> kTen = {"A", "b", "C", "d", "E", "f", "1", "2", "3", "0"};

// Takes the first list by value, so kTen itself stays as it is when a case adds keys to it.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(NameKeyboard, KeysFillTheSlotsAtTheCursor) {
  // Ten blanks leave the slots just as an empty name does; only the cursor at 10 tells them apart.
  // That is why "A" is then refused, and why "<=" followed by "z" writes slot 9.
  const std::vector<std::string> ten_blanks(10, "=>");
  // In the case with two deletes, A, a blank and B bring the cursor to 3. The first "<=" empties
  // slot 2, the second goes back over the blank in slot 1, and the cursor ends at 1.
  const Typing cases[] = {
      {"three letters", {"L", "u", "z"}, {"L", "u", "z"}, 3},
      {"ten characters fill the name", kTen, {"A", "b", "C", "d", "E", "f", "1", "2", "3", "0"}, 10},
      {"an eleventh character changes nothing", kTen + std::vector<std::string>{"X"},
       {"A", "b", "C", "d", "E", "f", "1", "2", "3", "0"}, 10},
      {"nor does a blank on a full name", kTen + std::vector<std::string>{"=>"},
       {"A", "b", "C", "d", "E", "f", "1", "2", "3", "0"}, 10},
      {"a delete empties slot 9", kTen + std::vector<std::string>{"X", "<="},
       {"A", "b", "C", "d", "E", "f", "1", "2", "3", ""}, 9},
      {"and the next character goes there", kTen + std::vector<std::string>{"<=", "Q"},
       {"A", "b", "C", "d", "E", "f", "1", "2", "3", "Q"}, 10},
      {"a delete on an empty name", {"<="}, {}, 0},
      {"a blank first leaves a gap", {"=>", "A"}, {"", "A"}, 2},
      {"two deletes remove a character and a blank alike", {"A", "=>", "B", "<=", "<="}, {"A"}, 1},
      {"ten blanks use every slot", ten_blanks, {}, 10},
      {"then characters do nothing", ten_blanks + std::vector<std::string>{"A", "z"}, {}, 10},
      {"until a delete", ten_blanks + std::vector<std::string>{"A", "<=", "z"}, {"", "", "", "", "", "", "", "", "", "z"},
       10},
      {"deleting everything", {"x", "y", "<=", "<=", "<=", "<="}, {}, 0},
      {"digits and the keys at the ends of the rows", {"1", "9", "0", "M", "N", "Z", "a", "m", "n", "z"},
       {"1", "9", "0", "M", "N", "Z", "a", "m", "n", "z"}, 10},
  };
  for (const Typing& c : cases) {
    SCOPED_TRACE(c.name);
    KeyboardFixture f;
    profile_test::type(f, c.keys);
    EXPECT_EQ(f.state().Nombre, c.slots);
    EXPECT_EQ(f.state().control, c.cursor);
  }
}

TEST(NameKeyboard, TheScreenHoldsEachOfTheSixtyFourKeysOnce) {
  KeyboardFixture f;
  // A multiset, so that two keys with the same label do not pass for one.
  std::multiset<std::string> labels;
  std::set<std::pair<char, int>> values;
  for (rt::Instance* i : f.game.instances("objLetra")) {
    auto* k = static_cast<NameKey*>(i);
    EXPECT_EQ((k->L != 0) + (k->M != 0) + (k->N != 0), 1) << "exactly one of L, M, N";
    // The letter is kept with the number, as the same number under L, M and N means different
    // keys.
    values.insert(k->L ? std::pair{'L', k->L} : k->M ? std::pair{'M', k->M} : std::pair{'N', k->N});
    labels.insert(k->label());
  }
  // 26 capitals, 26 small letters, 10 digits, the blank and the delete.
  EXPECT_EQ(values.size(), 64u);
  std::multiset<std::string> expected = {"<=", "=>"};
  for (char c = 'A'; c <= 'Z'; ++c) expected.insert(std::string(1, c));
  for (char c = 'a'; c <= 'z'; ++c) expected.insert(std::string(1, c));
  for (char c = '0'; c <= '9'; ++c) expected.insert(std::string(1, c));
  EXPECT_EQ(labels, expected);
}

TEST(NameKeyboard, KeysAreApartAndLargeEnoughForAFinger) {
  KeyboardFixture f;
  std::vector<rt::Instance*> keys = f.game.instances("objLetra");
  // The registration button is held to the same size and spacing as the keys.
  keys.push_back(f.nth("objBotonRegistro"));
  for (std::size_t a = 0; a < keys.size(); ++a) {
    const rt::BBox p = keys[a]->box();
    EXPECT_GE(p.right - p.left + 1, 56);
    EXPECT_GE(p.bottom - p.top + 1, 56);
    EXPECT_GE(p.left, 0);
    // Edges are inclusive, so 1023 and 767 are the last column and row of a 1024 by 768 screen.
    EXPECT_LE(p.right, 1023);
    EXPECT_LE(p.bottom, 767);
    for (std::size_t b = a + 1; b < keys.size(); ++b) {
      const rt::BBox q = keys[b]->box();
      EXPECT_TRUE(p.right < q.left || q.right < p.left || p.bottom < q.top || q.bottom < p.top) << a << " " << b;
    }
  }
}

TEST(NameKeyboard, LabelsStandAtTheirOffsets) {
  struct Offset {
    const char* label;
    // Distance from the key's own position to the top left corner of its label. It differs from
    // label to label, as in 13 for "l" and 4 for "m".
    double dx, dy;
  };
  const Offset cases[] = {
      {"B", 10, -3}, {"A", 8, -3},  {"C", 8, -3},   {"N", 8, -3},   {"V", 8, -3},  {"Y", 7, -3},   {"M", 5, -3},
      {"Z", 5, -3},  {"W", 0, -3},  {"b", 10, -5},  {"l", 13, -5},  {"z", 8, -5},  {"m", 4, -5},   {"w", 3, -5},
      {"g", 10, -10}, {"p", 10, -10}, {"j", 12, -10}, {"q", 8, -10}, {"x", 10, -8}, {"y", 10, -12}, {"1", 10, -3},
      {"2", 10, -3}, {"3", 8, -3},  {"7", 8, -3},   {"9", 8, -3},   {"8", 6, -3},  {"0", 3, -3},   {"<=", 3, -3},
      {"=>", 3, -3},
  };
  KeyboardFixture f;
  for (const Offset& c : cases) {
    SCOPED_TRACE(c.label);
    rt::Instance* key = f.nth("objLetra", profile_test::key_index(f, c.label));
    std::vector<rt::DrawCall> drawn;
    // The same text may be drawn elsewhere on the screen, so only calls in the keys' font count.
    for (const rt::DrawCall& d : f.canvas.texts(c.label))
      if (d.state.font == "fontBotones") drawn.push_back(d);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, key->x + c.dx);
    EXPECT_EQ(drawn[0].y, key->y + c.dy);
    EXPECT_EQ(drawn[0].state.colour, rt::kBlack);
    EXPECT_EQ(drawn[0].state.halign, rt::HAlign::Left);
    EXPECT_EQ(drawn[0].state.valign, rt::VAlign::Top);
  }
}

TEST(NameKeyboard, KeysMakeNoSoundAndDoNotChangeWhenPressed) {
  KeyboardFixture f;
  const int k = profile_test::key_index(f, "G");
  rt::Instance* key = f.nth("objLetra", k);
  f.press("objLetra", k);
  f.frames(1);
  EXPECT_EQ(key->image_xscale, 1);
  EXPECT_EQ(key->frame(), 0);
  f.release("objLetra", k);
  f.frames(1);
  // The blank and the delete are covered too, not only a letter.
  profile_test::type(f, {"=>", "<="});
  EXPECT_EQ(profile_test::clicks(f), 0);
  // The only sound that may have started is the menu track, whether or not it plays at all.
  EXPECT_TRUE(f.game.mixer().started_log().empty() ||
              std::all_of(f.game.mixer().started_log().begin(), f.game.mixer().started_log().end(),
                          [](const rt::SoundStart& s) { return s.name == velmo::kMenuTrack; }));
}

// A cursor that the keyboard never makes (set from outside) writes no slot, in or out of the name.
TEST(NameKeyboard, ACursorOutsideTheNameWritesNothing) {
  // Just below the range, just above it, far above it, and between two slots.
  for (double cursor : {-1.0, 11.0, 57.0, 2.5}) {
    SCOPED_TRACE(cursor);
    KeyboardFixture f;
    f.state().control = cursor;
    profile_test::type(f, {"A", "=>", "<="});
    EXPECT_EQ(f.state().Nombre, Name{});
    // The cursor stays too: neither a character nor a blank nor a delete brings it back into the
    // name.
    EXPECT_EQ(f.state().control, cursor);
  }
}

}  // namespace
