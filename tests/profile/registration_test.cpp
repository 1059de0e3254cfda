// The registration screen: the name display, "LISTO" and what it saves, and the whole new-player path.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/save_file.h"
#include "tests/profile/profile_play.h"

namespace {

using Name = std::array<std::string, 10>;
using profile_test::saved;

// Waits twelve frames after entry, as the full-path tests below do before their first tap in each
// room.
struct RegistroFixture : test::GameFixture {
  RegistroFixture() : GameFixture("Registro") { frames(12); }
};

// One row of typed keys with the name they must leave. Slots not listed in stored are
// value-initialised to "", so {"A", "n", "a"} still compares against all ten.
struct Registration {
  const char* name;
  std::vector<std::string> keys;
  Name stored;
};

// Each case builds its own fixture, so the checks for one file and one section start from an empty
// store. The blank key must use up a slot: "A", "=>", "B" gives "A", "", "B" and not "A", "B".
TEST(Registration, ListoStoresTheTenSlotsLevelOneAndScoreZero) {
  const Registration cases[] = {
      {"no key pressed", {}, {}},
      {"a short name", {"A", "n", "a"}, {"A", "n", "a"}},
      {"a blank inside the name", {"A", "=>", "B"}, {"A", "", "B"}},
      {"a blank at the start", {"=>", "7"}, {"", "7"}},
      {"ten characters", {"M", "a", "r", "i", "a", "J", "o", "s", "e", "9"},
       {"M", "a", "r", "i", "a", "J", "o", "s", "e", "9"}},
  };
  for (const Registration& c : cases) {
    SCOPED_TRACE(c.name);
    RegistroFixture f;
    // Both values differ from the expected 1 and 0, so the checks below pass only if the tap
    // really sets them.
    f.state().nivel = 57;
    f.state().scoretotal = 1234;
    profile_test::type(f, c.keys);
    // Counted after the typing, so that a click from a letter key cannot be taken for the button's
    // own.
    const int before = profile_test::clicks(f);
    f.tap("objBotonRegistro");
    EXPECT_EQ(profile_test::clicks(f), before + 1);
    EXPECT_EQ(f.game.room_name(), "Seleccion");
    EXPECT_EQ(f.state().nivel, 1);
    EXPECT_EQ(f.state().scoretotal, 0);
    EXPECT_EQ(f.state().Nombre, c.stored) << "the name stays in memory for every name row";
    // keys_of reads the raw lines, so this fixes the order of the keys and rejects an extra one,
    // which lookups in the parsed document would not show.
    EXPECT_EQ(profile_test::keys_of(f, "dato1"),
              (std::vector<std::string>{"nombre0", "nombre1", "nombre2", "nombre3", "nombre4", "nombre5", "nombre6",
                                        "nombre7", "nombre8", "nombre9", "nivel", "Score"}));
    rt::IniDocument d = saved(f);
    // The default "missing" tells an absent key from a stored empty string: unused slots must be
    // written too.
    for (int k = 0; k < 10; ++k)
      EXPECT_EQ(d.read_string("dato1", "nombre" + std::to_string(k), "missing"), c.stored[k]) << "slot " << k;
    EXPECT_EQ(d.read_real("dato1", "nivel", -1), 1);
    EXPECT_EQ(d.read_real("dato1", "Score", -1), 0);
    EXPECT_EQ(f.store.files.size(), 1u);
    EXPECT_EQ(profile_test::sections_of(f), std::vector<std::string>{"dato1"})
        << "a new file holds the twelve keys alone";
  }
}

// Registering must write into the existing file instead of replacing it. nivelR, marcador and rit2
// are planted only in the file, so they survive only if the save merges with what is already
// there.
TEST(Registration, AReturningPlayerKeepsTheLevelScoresAndTheRestOfTheFile) {
  RegistroFixture f;
  // Planted after the room has started, so a copy of the file taken on entry would lack these keys
  // and fail the test.
  f.store.files[profile_test::kSave] =
      "[dato1]\nnombre0=\"O\"\nnombre1=\"l\"\nnombre2=\"d\"\nScore=880\nnivelR=4\nmarcador=33\n"
      "[dato2]\ncara=3\n[dato3]\nsol12=60\nrit2=38\n[dato4]\nfa5=40\n[dato5]\ndo7=39\n";
  f.state().sol[12] = 60;
  f.state().Fa[5] = 40;
  f.state().nivelF = 9;
  profile_test::type(f, {"N", "u"});
  f.tap("objBotonRegistro");
  rt::IniDocument d = saved(f);
  EXPECT_EQ(d.read_string("dato1", "nombre0", "?"), "N");
  EXPECT_EQ(d.read_string("dato1", "nombre1", "?"), "u");
  // The old name has three letters and the new one two. Without a write of the empty third slot
  // the file would read "Nud".
  EXPECT_EQ(d.read_string("dato1", "nombre2", "?"), "") << "the old name's letter is gone";
  EXPECT_EQ(d.read_real("dato1", "Score", -1), 0);
  EXPECT_EQ(d.read_real("dato1", "nivelR", -1), 4);
  EXPECT_EQ(d.read_real("dato1", "marcador", -1), 33);
  EXPECT_EQ(d.read_real("dato2", "cara", -1), 3);
  EXPECT_EQ(d.read_real("dato3", "sol12", -1), 60);
  EXPECT_EQ(d.read_real("dato3", "rit2", -1), 38);
  EXPECT_EQ(d.read_real("dato4", "fa5", -1), 40);
  EXPECT_EQ(d.read_real("dato5", "do7", -1), 39);
  EXPECT_EQ(f.state().sol[12], 60);
  EXPECT_EQ(f.state().Fa[5], 40);
  EXPECT_EQ(f.state().nivelF, 9);
}

// The name and the slot position are made dirty first, once by hand and once by a real
// registration, so the reset must come from entering the room.
TEST(Registration, EveryEntryStartsWithAnEmptyNameAtSlotZero) {
  test::GameFixture f("Menu");
  f.state().Nombre = {"P", "e", "p", "e"};
  f.state().control = 4;
  f.game.goto_room("Registro");
  f.frames(2);
  EXPECT_EQ(f.state().Nombre, Name{});
  EXPECT_EQ(f.state().control, 0);
  profile_test::type(f, {"A", "b"});
  f.tap("objBotonRegistro");
  f.game.goto_room("Registro");  // a second visit in the same run
  f.frames(2);
  EXPECT_EQ(f.state().Nombre, Name{});
  EXPECT_EQ(f.state().control, 0);
  // A position left over from "Ab" would put this letter further along; landing in slot 0 proves
  // the restart.
  profile_test::type(f, {"Z"});
  EXPECT_EQ(f.state().Nombre[0], "Z");
}

TEST(Registration, TheNameIsDrawnSlotBySlotWithItsGaps) {
  RegistroFixture f;
  profile_test::type(f, {"a", "=>", "c", "d", "e", "f", "g", "h", "i", "k"});
  f.frames(1);
  rt::Instance* d = f.nth("objControl");
  // The gaps are not even: slot 2 stands 25 after slot 1, the others 30 apart. A formula of 5 + 30
  // * k would give 65 for slot 2 instead of 60.
  const double offsets[] = {5, 35, 60, 90, 120, 150, 180, 210, 240, 270};
  const char* letters[] = {"a", nullptr, "c", "d", "e", "f", "g", "h", "i", "k"};
  for (int k = 0; k < 10; ++k) {
    if (!letters[k]) continue;
    SCOPED_TRACE(letters[k]);
    // The key draws its label too; the slot is the copy at the display's height.
    std::vector<rt::DrawCall> slot;
    for (const rt::DrawCall& c : f.canvas.texts(letters[k]))
      if (c.y == d->y - 6) slot.push_back(c);
    // Stops here on an empty list, since the lines below read slot[0].
    ASSERT_EQ(slot.size(), 1u);
    EXPECT_EQ(slot[0].x, d->x + offsets[k]);
    EXPECT_EQ(slot[0].state.font, "fontBotones");
    EXPECT_EQ(slot[0].state.colour, rt::kBlack);
    EXPECT_EQ(slot[0].state.halign, rt::HAlign::Left);
    EXPECT_EQ(slot[0].angle, 0);
  }
  // Counts every text at that height, whatever it says. A mark drawn for the blank would make ten,
  // which the letter lookups above would not notice.
  int drawn_at_slot_height = 0;
  for (const rt::DrawCall& c : f.canvas.last_frame())
    if (c.kind == rt::DrawCall::Text && c.y == d->y - 6) ++drawn_at_slot_height;
  EXPECT_EQ(drawn_at_slot_height, 9) << "the blank draws nothing";
}

TEST(Registration, TheHeadingWobblesAndThePlateTwinkles) {
  test::GameFixture f("Registro");
  rt::Instance* d = f.nth("objControl");
  EXPECT_DOUBLE_EQ(d->image_speed, 0.1);
  struct Row {
    int steps;
    double angle;
  };
  // The angle moves 0.2 a step and turns at 3 on either side: -3 at step 15, back through 0 at 30,
  // 3 at 45, and -3 again at 75, a cycle of 60 steps.
  const Row rows[] = {{1, -0.2}, {15, -3}, {16, -2.8}, {30, 0}, {45, 3}, {75, -3}};
  int at = 0;
  for (const Row& r : rows) {
    // The rows hold steps counted from entry, so only the difference is run: from 1 to 15 is 14
    // frames.
    f.frames(r.steps - at);
    at = r.steps;
    auto t = f.canvas.texts("Nombre");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0].angle, r.angle, 1e-9) << r.steps;
    EXPECT_EQ(t[0].angle, t[1].angle);
    EXPECT_EQ(t[0].state.colour, rt::kBlack);
    EXPECT_EQ(t[0].x, d->x - 60);
    EXPECT_EQ(t[0].y, d->y + 20);
    EXPECT_EQ(t[1].state.colour, rt::kWhite);
    EXPECT_EQ(t[1].x, d->x - 62);
    EXPECT_EQ(t[1].y, d->y + 18);
    EXPECT_EQ(t[0].state.font, "fontBotones");
  }
  auto listo = f.canvas.texts("LISTO");
  ASSERT_EQ(listo.size(), 1u);
  rt::Instance* b = f.nth("objBotonRegistro");
  EXPECT_EQ(listo[0].x, b->x + 25);
  EXPECT_EQ(listo[0].y, b->y + 40);
}

// "NUEVO", an avatar, a name, "LISTO": the mode choice, with both saved and the menu track still on.
TEST(Registration, TheNewPlayerPathLeadsFromTheTitleToTheModeChoice) {
  // The asserts on the room names end the test early, because each later tap needs an object of
  // the room just reached.
  test::GameFixture f;
  f.frames(12);
  f.tap("objBoton");  // "NUEVO"
  ASSERT_EQ(f.game.room_name(), "Avatar");
  f.frames(12);
  profile_test::choose(f, "objOjos", 3);
  profile_test::choose(f, "objPelo", 4);
  f.tap("objGuardar_avatar");
  ASSERT_EQ(f.game.room_name(), "Registro");
  f.frames(12);
  EXPECT_EQ(f.game.count("objOjos3"), 1) << "the avatar just made stands beside the name";
  EXPECT_EQ(f.game.count("objPelo4"), 1);
  profile_test::type(f, {"S", "o", "l"});
  f.tap("objBotonRegistro");
  ASSERT_EQ(f.game.room_name(), "Seleccion");
  // The avatar and the name go to different sections at different times, so both being present
  // shows that the second save kept the first.
  rt::IniDocument d = saved(f);
  EXPECT_EQ(d.read_real("dato2", "ojos", -1), 3);
  EXPECT_EQ(d.read_real("dato2", "pelo", -1), 4);
  EXPECT_EQ(d.read_string("dato1", "nombre2", "?"), "l");
  // One copy alone would also be true after a stop and a restart; the single start in the log
  // rules that out.
  EXPECT_EQ(f.copies(velmo::kMenuTrack), 1);
  EXPECT_EQ(std::count_if(f.game.mixer().started_log().begin(), f.game.mixer().started_log().end(),
                          [](const rt::SoundStart& s) { return s.name == velmo::kMenuTrack; }),
            1)
      << "neither screen touched the menu track";
}

// The saved player comes back through "CARGAR": a fresh game over the same file, as after a restart.
TEST(Registration, CargarBringsBackTheNameWithItsGapsTheAvatarAndTheZeroScore) {
  test::GameFixture first("Avatar");
  first.frames(12);
  profile_test::choose(first, "objCaras", 4);
  profile_test::choose(first, "objAccesorio", 2);
  first.tap("objGuardar_avatar");
  first.frames(12);
  profile_test::type(first, {"A", "=>", "B"});
  first.state().scoretotal = 300;
  first.state().sol[3] = 38;
  // Puts the level score in the file before "LISTO", whose own save must then leave it there while
  // it sets the total of 300 to zero.
  velmo::save::save_series(first.game, velmo::Series::Treble);
  first.tap("objBotonRegistro");

  test::GameFixture again;
  // Only the files are carried over. All state in the second game is new, so the values checked
  // below must have been loaded by "CARGAR".
  again.store.files = first.store.files;
  again.frames(12);
  again.tap("objCargar");
  ASSERT_EQ(again.game.room_name(), "Seleccion");
  EXPECT_EQ(again.state().Nombre, (Name{"A", "", "B"}));
  EXPECT_EQ(again.state().scoretotal, 0);
  EXPECT_EQ(again.state().sol[3], 38) << "the level scores stay";
  EXPECT_EQ(again.state().cara, 4);
  EXPECT_EQ(again.state().accesorio, 2);
  // No eyes were picked, so the avatar was saved with choice 1 in that row.
  EXPECT_EQ(again.state().ojos, 1);
}

}  // namespace
