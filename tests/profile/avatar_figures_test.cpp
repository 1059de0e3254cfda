// The avatar where it stands: placeholders that become the figures of the current choices when made.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "profile/avatar_parts.h"
#include "shell/series.h"
#include "tests/profile/profile_play.h"

namespace {

using velmo::profile::AvatarPart;
using velmo::profile::kAvatarParts;

// Plays the rooms that show the avatar and compares the types standing there with the seven
// choices. shown_with writes the choices into the game state and enters "Registro"; avatar then
// reads back which figures and placeholders stand on the screen. The choices must be in memory
// before the room is entered, because a standing figure does not follow later changes. Other tests
// reach the same screens through the avatar maker or a stored save, and the last two read the
// canvas, where a later draw call lies on top of an earlier one.
const char* const kPlaceholders[] = {"objChargerCara", "objChargerOjos", "objCargerOrejas", "objChargerBoca",
                                     "objChargerNariz", "objChargerPelo", "objChargerAccesorio"};

// The registration screen shows the avatar; enter it with these choices in memory.
test::GameFixture* shown_with(std::unique_ptr<test::GameFixture>& f, std::array<double, 7> choices) {
  // Starts in "Menu" so that the choices are in place before "Registro" creates its placeholders.
  f = std::make_unique<test::GameFixture>("Menu");
  // choice is a pointer to a member of the state, so the array must follow the order of
  // kAvatarParts.
  for (std::size_t i = 0; i < choices.size(); ++i) f->state().*kAvatarParts[i].choice = choices[i];
  f->game.goto_room("Registro");
  f->frames(2);  // the change, then a whole frame of the room
  return f.get();
}

// The type each of the seven parts stands as, top to bottom.
std::vector<std::string> avatar(const test::GameFixture& f) {
  std::vector<std::string> v;
  // The result keeps the order in which the game lists its instances, and the tests compare it in
  // that order.
  for (rt::Instance* i : f.game.instances()) {
    const std::string& t = i->type_name();
    // A figure is the part's prefix and exactly one more character: "objCara" has 7, so "objCara3"
    // with 8 counts. The last character is not checked to be a digit, so "objCaras" would count
    // too; call this on screens without the maker's tiles.
    for (const AvatarPart& p : kAvatarParts)
      if (t.rfind(p.figure, 0) == 0 && t.size() == std::string(p.figure).size() + 1) v.push_back(t);
    // Placeholders are matched by their whole name, so a part that got no figure still holds its
    // position in the list.
    for (const char* ph : kPlaceholders)
      if (t == ph) v.push_back(t);
  }
  return v;
}

// One set of choices and the types expected from it. Both lists run in the order of the part
// table, and figures[0] also gives the x that the other parts are compared with.
struct Shown {
  const char* name;
  std::array<double, 7> choices;  // cara, ojos, orejas, boca, nariz, pelo, accesorio
  std::vector<std::string> figures;
};

TEST(AvatarFigures, EachPlaceholderBecomesTheFigureOfItsChoice) {
  // Only the whole numbers 1 to 5 have a figure. The last three cases try 0, 6, 1.5 and -2, each
  // of which leaves that one placeholder standing while its neighbours still change.
  const Shown cases[] = {
      {"a fresh run", {1, 1, 1, 1, 1, 1, 1},
       {"objCara1", "objOjos1", "objOrejas1", "objBoca1", "objNariz1", "objPelo1", "objAcc1"}},
      {"every part its own choice", {3, 2, 5, 4, 5, 1, 2},
       {"objCara3", "objOjos2", "objOrejas5", "objBoca4", "objNariz5", "objPelo1", "objAcc2"}},
      {"all fives", {5, 5, 5, 5, 5, 5, 5},
       {"objCara5", "objOjos5", "objOrejas5", "objBoca5", "objNariz5", "objPelo5", "objAcc5"}},
      {"a loaded hair of 0 stays a placeholder", {2, 3, 4, 1, 2, 0, 4},
       {"objCara2", "objOjos3", "objOrejas4", "objBoca1", "objNariz2", "objChargerPelo", "objAcc4"}},
      {"a loaded hair of 6 too", {1, 1, 1, 1, 1, 6, 1},
       {"objCara1", "objOjos1", "objOrejas1", "objBoca1", "objNariz1", "objChargerPelo", "objAcc1"}},
      {"and any part between the choices", {1.5, 1, 3, 1, 1, 1, -2},
       {"objChargerCara", "objOjos1", "objOrejas3", "objBoca1", "objNariz1", "objPelo1", "objChargerAccesorio"}},
  };
  for (const Shown& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<test::GameFixture> holder;
    test::GameFixture& f = *shown_with(holder, c.choices);
    EXPECT_EQ(avatar(f), c.figures);
    for (const std::string& t : c.figures) {
      rt::Instance* i = f.nth(t);
      ASSERT_NE(i, nullptr) << t;
      EXPECT_NE(i->sprite, nullptr) << t << " has its art";
      // All the parts' art shares the head's canvas and origin, so an equal x is what lines them
      // up.
      EXPECT_EQ(i->x, f.nth(c.figures[0])->x) << "one avatar, one place";
    }
  }
}

TEST(AvatarFigures, FiveFiguresAnimateAtTheirOwnSpeed) {
  struct Speed {
    int part;  // index in the part table
    int choice;
    const char* figure;
    double speed;
  };
  // The rows with speed 0 are figures that stand still, among them other choices of the same
  // parts: the speed belongs to the figure and not to the part.
  const Speed cases[] = {{1, 1, "objOjos1", 0.08},   {1, 3, "objOjos3", 0.03}, {2, 1, "objOrejas1", 0.02},
                         {2, 3, "objOrejas3", 0.05}, {4, 5, "objNariz5", 0.01}, {1, 2, "objOjos2", 0},
                         {0, 1, "objCara1", 0},      {4, 1, "objNariz1", 0}};
  for (const Speed& c : cases) {
    SCOPED_TRACE(c.figure);
    std::array<double, 7> choices{1, 1, 1, 1, 1, 1, 1};
    // The other six parts stay at 1, so only the part under test differs from a fresh run.
    choices[c.part] = c.choice;
    std::unique_ptr<test::GameFixture> holder;
    test::GameFixture& f = *shown_with(holder, choices);
    rt::Instance* i = f.nth(c.figure);
    ASSERT_NE(i, nullptr);
    EXPECT_DOUBLE_EQ(i->image_speed, c.speed);
    // A still figure has no step count to wait for: 1 / 0 is infinite and cannot be converted to
    // an int.
    if (c.speed == 0) continue;
    ASSERT_GT(i->sprite->frames, 1) << "an animated figure has frames to show";
    // Enough steps to pass one whole frame, with one more against rounding. At 0.08 that is
    // ceil(12.5) + 1 = 14 steps, or 1.12 frames; the art has at least two frames, so it has not
    // come round to 0 again.
    const int steps = int(std::ceil(1 / c.speed)) + 1;
    f.frames(steps);
    EXPECT_NE(i->frame(), 0) << "its art moved on after " << steps << " steps";
  }
}

TEST(AvatarFigures, ChoicesMadeInTheMakerShowOnTheNextScreenSavedOrNot) {
  for (bool save : {true, false}) {
    SCOPED_TRACE(save ? "through LISTO" : "without LISTO");
    test::GameFixture f("Avatar");
    f.frames(12);
    profile_test::choose(f, "objCaras", 3);
    profile_test::choose(f, "objNariz", 5);
    // "LISTO" leads to "Registro" by itself. The other branch goes there without saving, so the
    // choices can only have come from memory.
    if (save) {
      f.tap("objGuardar_avatar");
    } else {
      f.game.goto_room("Registro");
      f.frames(1);
    }
    ASSERT_EQ(f.game.room_name(), "Registro");
    EXPECT_EQ(avatar(f), (std::vector<std::string>{"objCara3", "objOjos1", "objOrejas1", "objBoca1", "objNariz5",
                                                   "objPelo1", "objAcc1"}));
    // The nose made from a choice of 5 also has the speed of that figure, not just its type.
    EXPECT_DOUBLE_EQ(f.nth("objNariz5")->image_speed, 0.01);
  }
}

TEST(AvatarFigures, AFigureKeepsItsChoiceUntilTheScreenIsEnteredAgain) {
  std::unique_ptr<test::GameFixture> holder;
  test::GameFixture& f = *shown_with(holder, {1, 1, 1, 1, 1, 1, 1});
  // The placeholder has already been replaced by "objBoca1", so five more frames with a new value
  // change nothing on the screen.
  f.state().boca = 4;
  f.frames(5);
  EXPECT_EQ(f.game.count("objBoca1"), 1);
  EXPECT_EQ(f.game.count("objBoca4"), 0);
  // Going to the room the game is already in enters it afresh: the placeholders are made again and
  // read the 4.
  f.game.goto_room("Registro");
  f.frames(1);
  EXPECT_EQ(f.game.count("objBoca1"), 0);
  EXPECT_EQ(f.game.count("objBoca4"), 1);
}

// A stored avatar loaded with "CARGAR", then every screen that shows it: the mode choice it lands on, each
// results screen and the registration screen; the avatar maker's previews show the same choices.
TEST(AvatarFigures, CargarBringsTheStoredAvatarToEveryScreenThatShowsIt) {
  struct Loaded {
    const char* name;
    const char* dato2;
    std::vector<std::string> figures;
    std::array<int, 7> previews;  // the frame each part's preview shows
  };
  // The previews follow the figures except for a value outside 1 to 5. There the placeholder stays
  // and the preview keeps frame 0, for a hair of 6 as well as for one of 0.
  const Loaded cases[] = {
      {"every part stored", "cara=4\nojos=2\norejas=3\nboca=5\nnariz=1\npelo=2\nacc=3\n",
       {"objCara4", "objOjos2", "objOrejas3", "objBoca5", "objNariz1", "objPelo2", "objAcc3"}, {4, 2, 3, 5, 1, 2, 3}},
      {"a missing key keeps the choice in memory", "cara=5\nacc=4\n",
       {"objCara5", "objOjos1", "objOrejas1", "objBoca1", "objNariz1", "objPelo1", "objAcc4"}, {5, 1, 1, 1, 1, 1, 4}},
      {"a stored hair of 0", "cara=2\nojos=3\norejas=4\nboca=1\nnariz=2\npelo=0\nacc=4\n",
       {"objCara2", "objOjos3", "objOrejas4", "objBoca1", "objNariz2", "objChargerPelo", "objAcc4"},
       {2, 3, 4, 1, 2, 0, 4}},
      {"a stored hair of 6", "pelo=6\n",
       {"objCara1", "objOjos1", "objOrejas1", "objBoca1", "objNariz1", "objChargerPelo", "objAcc1"},
       {1, 1, 1, 1, 1, 0, 1}},
  };
  // The results rooms come from the series table, so a series added there is covered without a
  // change here.
  std::vector<std::string> screens;
  for (const velmo::SeriesRow& s : velmo::all_series()) screens.push_back(s.results_room);
  screens.push_back("Registro");
  for (const Loaded& c : cases) {
    SCOPED_TRACE(c.name);
    test::GameFixture f;
    // The file has to be in the store before "CARGAR" is tapped. Keys left out of it keep the 1
    // that a fresh game holds.
    f.store.files[profile_test::kSave] = std::string("[dato2]\n") + c.dato2;
    f.frames(12);
    f.tap("objCargar");
    ASSERT_EQ(f.game.room_name(), "Seleccion");
    EXPECT_EQ(avatar(f), c.figures) << "Seleccion";
    for (const std::string& room : screens) {
      f.game.goto_room(room);
      f.frames(1);
      EXPECT_EQ(avatar(f), c.figures) << room;
    }
    f.game.goto_room("Avatar");
    f.frames(2);  // the change, then the previews' first step
    for (std::size_t k = 0; k < std::size(kAvatarParts); ++k)
      EXPECT_EQ(f.nth(kAvatarParts[k].preview)->frame(), c.previews[k]) << kAvatarParts[k].preview;
  }
}

TEST(AvatarFigures, TheEarsLieBehindTheFaceAndTheAccessoryOnTop) {
  std::unique_ptr<test::GameFixture> holder;
  test::GameFixture& f = *shown_with(holder, {2, 2, 2, 2, 2, 2, 2});
  std::vector<std::string> drawn;
  // Draw calls are listed in the order they were made, so the first one lies at the back and the
  // last one on top.
  for (const rt::DrawCall& c : f.canvas.last_frame())
    if (c.kind == rt::DrawCall::Sprite && c.what.rfind("sprFigura", 0) == 0) drawn.push_back(c.what);
  // Stops the test here if a part is not drawn, since the lines below index into the list.
  ASSERT_EQ(drawn.size(), 7u);
  EXPECT_EQ(drawn.front(), "sprFiguraOrejas2");
  EXPECT_EQ(drawn[1], "sprFiguraCara2");
  EXPECT_EQ(drawn.back(), "sprFiguraAccesorio2");
  EXPECT_EQ(drawn[5], "sprFiguraPelo2") << "the hair lies over the face's features, under the accessory";
}

// A part without a figure shows its mark over every figure, so the ears' mark is not lost behind the face
// nor the hair's under the accessory.
TEST(AvatarFigures, APlaceholdersMarkLiesOverEveryFigure) {
  for (std::size_t part = 0; part < std::size(kAvatarParts); ++part) {
    SCOPED_TRACE(kAvatarParts[part].placeholder);
    std::array<double, 7> choices = {5, 5, 5, 5, 5, 5, 5};
    // 0 has no figure, so this part alone keeps its placeholder among six figures of choice 5.
    choices[part] = 0;
    std::unique_ptr<test::GameFixture> holder;
    test::GameFixture& f = *shown_with(holder, choices);
    std::vector<std::string> drawn;
    for (const rt::DrawCall& c : f.canvas.last_frame())
      if (c.kind == rt::DrawCall::Sprite &&
          (c.what.rfind("sprFigura", 0) == 0 || c.what.rfind("sprCharger", 0) == 0))
        drawn.push_back(c.what);
    // Six figures and one mark. The mark has to come last, whichever part it stands for.
    ASSERT_EQ(drawn.size(), 7u);
    EXPECT_EQ(drawn.back(), kAvatarParts[part].placeholder_sprite);
  }
}

}  // namespace
