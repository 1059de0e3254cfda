// The avatar maker: its 35 choice tiles, the previews, the wobbling labels and "LISTO", played through the
// engine.
#include <gtest/gtest.h>

#include <cmath>

#include "profile/avatar_maker.h"
#include "profile/avatar_parts.h"
#include "tests/profile/profile_play.h"

namespace {

using velmo::profile::AvatarPart;
using velmo::profile::kAvatarParts;
using velmo::profile::PartButton;
using profile_test::clicks;
using profile_test::saved;

// Plays the avatar maker: the tests press tiles, read the previews and the game state, and look
// into the save file after "LISTO". A press on a tile writes its choice into the state at once and
// the part's preview follows in the same frame, but the file changes only with "LISTO". The game
// does not list tiles by choice, so tile() turns a choice into the index that press, release and
// nth take, and part() finds the table row of a button type. Tests that count steps from the
// room's creation or set values first use the plain GameFixture instead.
struct AvatarFixture : test::GameFixture {
  AvatarFixture() : GameFixture("Avatar") { frames(12); }  // past the veil

  // The tile of `choice` in the row of the part with this button type.
  int tile(const std::string& button, int choice) const {
    // The index counts only the instances of this button type. The cast below is unchecked, so
    // button must name a tile type.
    auto v = game.instances(button);
    for (int k = 0; k < int(v.size()); ++k)
      if (static_cast<PartButton*>(v[k])->ID == choice) return k;
    // Records the failure without stopping the test; index 0 just lets the caller go on.
    ADD_FAILURE() << button << " has no tile " << choice;
    return 0;
  }
  int preview_frame(const AvatarPart& p) const { return nth(p.preview)->frame(); }
};

// Returns the entry of the table itself, not a copy. An unknown name throws, so a mistyped button
// fails its test instead of picking some other row.
const AvatarPart& part(const std::string& button) {
  for (const AvatarPart& p : kAvatarParts)
    if (button == p.button) return p;
  throw std::logic_error("no part " + button);
}

TEST(AvatarMaker, TheRoomConfiguresItsTilesInOrderAndEveryRowHoldsEachChoiceOnce) {
  AvatarFixture f;
  std::vector<int> ids;
  for (rt::Instance* i : f.game.instances())
    if (auto* b = dynamic_cast<PartButton*>(i)) ids.push_back(b->ID);
  // The order in which the game lists the tiles, which is not simply 1 to 5 in each row: the first
  // five run 2, 3, 4, 5, 1.
  const std::vector<int> expected = {2, 3, 4, 5, 1, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5,
                                     1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5};
  EXPECT_EQ(ids, expected);
  for (const AvatarPart& p : kAvatarParts) {
    std::vector<int> row;
    for (rt::Instance* i : f.game.instances(p.button)) {
      row.push_back(static_cast<PartButton*>(i)->ID);
      EXPECT_EQ(i->frame(), row.back()) << p.button << ": a tile shows its own choice";
      EXPECT_NEAR(i->y, p.row_y, 1) << p.button << " stands on its label's row";
    }
    // Sorted because only the set of choices matters here; a missing or doubled tile still shows.
    std::sort(row.begin(), row.end());
    EXPECT_EQ(row, (std::vector<int>{1, 2, 3, 4, 5})) << p.button;
  }
}

TEST(AvatarMaker, TilesAreApartAndLargeEnoughForAFinger) {
  AvatarFixture f;
  std::vector<rt::BBox> boxes;
  for (const AvatarPart& p : kAvatarParts)
    for (rt::Instance* i : f.game.instances(p.button)) boxes.push_back(i->box());
  // "LISTO" comes after the 35 tiles, so it is number 35 in a failure message.
  boxes.push_back(f.nth("objGuardar_avatar")->box());
  for (std::size_t a = 0; a < boxes.size(); ++a) {
    // The edges of a box are inclusive, hence the + 1: from 10 to 65 is 56 pixels.
    EXPECT_GE(boxes[a].right - boxes[a].left + 1, 56) << a;
    EXPECT_GE(boxes[a].bottom - boxes[a].top + 1, 56) << a;
    // Two boxes are apart when one ends before the other begins on at least one axis. The
    // comparison is strict because a shared edge pixel would belong to both.
    for (std::size_t b = a + 1; b < boxes.size(); ++b)
      EXPECT_TRUE(boxes[a].right < boxes[b].left || boxes[b].right < boxes[a].left || boxes[a].bottom < boxes[b].top ||
                  boxes[b].bottom < boxes[a].top)
          << a << " and " << b << " overlap";
  }
}

// A choice made, then "LISTO": the globals, the previews and the seven keys of "dato2".
struct Saving {
  const char* name;
  std::vector<std::pair<const char*, int>> choices;  // tile presses in order
  // What each part holds afterwards; a part whose row was not pressed stays at 1.
  double cara, ojos, orejas, boca, nariz, pelo, acc;
};

TEST(AvatarMaker, ListoSavesWhatTheSevenPartsHold) {
  const Saving cases[] = {
      {"no choice made", {}, 1, 1, 1, 1, 1, 1, 1},
      {"one tile in every row",
       {{"objCaras", 3}, {"objOjos", 2}, {"objOrejas", 5}, {"objBoca", 4}, {"objNariz", 5}, {"objPelo", 2},
        {"objAccesorio", 3}},
       3, 2, 5, 4, 5, 2, 3},
      {"a row chosen twice keeps the last", {{"objPelo", 4}, {"objCaras", 2}, {"objPelo", 1}, {"objAccesorio", 5}},
       2, 1, 1, 1, 1, 1, 5},
  };
  for (const Saving& c : cases) {
    SCOPED_TRACE(c.name);
    AvatarFixture f;
    for (auto [button, choice] : c.choices) {
      profile_test::choose(f, button, choice);
      // Checked after each press, so that every preview has to follow its own row before anything
      // is saved.
      EXPECT_EQ(f.preview_frame(part(button)), choice) << button;
    }
    // Counted after the choices, since each press on a tile clicks too.
    const int before = clicks(f);
    f.tap("objGuardar_avatar");
    EXPECT_EQ(clicks(f), before + 1);
    EXPECT_EQ(f.game.room_name(), "Registro");
    EXPECT_EQ(profile_test::keys_of(f, "dato2"),
              (std::vector<std::string>{"cara", "ojos", "orejas", "boca", "nariz", "pelo", "acc"}));
    EXPECT_EQ(profile_test::sections_of(f), std::vector<std::string>{"dato2"}) << "a new file holds the avatar alone";
    rt::IniDocument d = saved(f);
    const std::pair<const char*, double> expected[] = {{"cara", c.cara}, {"ojos", c.ojos}, {"orejas", c.orejas},
                                                       {"boca", c.boca}, {"nariz", c.nariz}, {"pelo", c.pelo},
                                                       {"acc", c.acc}};
    // -99 is no possible choice, so a key missing from the file fails instead of passing for a
    // value.
    for (auto [key, value] : expected) EXPECT_EQ(d.read_real("dato2", key, -99), value) << key;
    // The state calls this part accesorio, while its key in the file is "acc".
    EXPECT_EQ(f.state().accesorio, c.acc);
  }
}

TEST(AvatarMaker, ListoReplacesOnlyTheAvatarKeysOfAnExistingFile) {
  AvatarFixture f;
  // This file is never loaded: the fixture starts in the maker, so memory holds 1 for every part
  // while the file says cara=4 and acc=2.
  f.store.files[profile_test::kSave] =
      "[dato1]\nnombre0=\"A\"\nScore=120\n[dato2]\ncara=4\nacc=2\nextra=7\n[dato3]\nsol1=40\n";
  profile_test::choose(f, "objNariz", 3);
  f.tap("objGuardar_avatar");
  rt::IniDocument d = saved(f);
  EXPECT_EQ(d.read_string("dato1", "nombre0", "?"), "A");
  EXPECT_EQ(d.read_real("dato1", "Score", -1), 120);
  EXPECT_EQ(d.read_real("dato3", "sol1", -1), 40);
  // An unknown key inside "dato2" survives as well, so the seven keys are replaced one by one and
  // not the section as a whole.
  EXPECT_EQ(d.read_real("dato2", "extra", -1), 7);
  EXPECT_EQ(d.read_real("dato2", "cara", -1), 1) << "the choice in memory, not the stored one";
  EXPECT_EQ(d.read_real("dato2", "nariz", -1), 3);
  EXPECT_EQ(d.read_real("dato2", "acc", -1), 1);
}

TEST(AvatarMaker, ATileShrinksWhileHeldAndClicksOnEveryPress) {
  AvatarFixture f;
  const int k = f.tile("objBoca", 4);
  rt::Instance* b = f.nth("objBoca", k);
  f.press("objBoca", k);
  // The press takes effect in the next frame, so one has to run before anything is checked.
  f.frames(1);
  EXPECT_EQ(b->image_xscale, 0.9);
  EXPECT_EQ(b->image_yscale, 0.9);
  EXPECT_EQ(f.state().boca, 4);
  EXPECT_EQ(f.preview_frame(part("objBoca")), 4) << "in the frame of the press";
  EXPECT_EQ(clicks(f), 1);
  f.release("objBoca", k);
  f.frames(1);
  EXPECT_EQ(b->image_xscale, 1);
  EXPECT_EQ(b->image_yscale, 1);

  // Released off the tile: it stays small until a release on it, and the choice stands.
  const int other = f.tile("objBoca", 2);
  rt::Instance* b2 = f.nth("objBoca", other);
  f.press("objBoca", other);
  f.frames(1);
  // A release at a point off the tile does not reach it, so its scale stays at 0.9.
  f.game.queue_release(5, 5);
  f.frames(1);
  EXPECT_EQ(b2->image_xscale, 0.9);
  EXPECT_EQ(f.state().boca, 2);
  f.release("objBoca", other);
  f.frames(1);
  EXPECT_EQ(b2->image_xscale, 1);

  // The choice already made clicks again and changes nothing else.
  profile_test::choose(f, "objBoca", 2);
  // One click each for the press on 4, the first on 2 and the second on 2; the releases make none.
  EXPECT_EQ(clicks(f), 3);
  EXPECT_EQ(f.state().boca, 2);
  for (rt::Instance* i : f.game.instances("objBoca"))
    EXPECT_EQ(i->frame(), static_cast<PartButton*>(i)->ID) << "no tile marks the current choice";
}

TEST(AvatarMaker, EnteringAgainShowsTheChoicesInMemory) {
  test::GameFixture f("Menu");
  f.state().ojos = 4;
  f.state().pelo = 2;
  f.game.goto_room("Avatar");
  f.frames(2);  // the change, then the room's first step
  for (const AvatarPart& p : kAvatarParts) {
    // Only the eyes and the hair were set; the other five previews show the 1 of a fresh game.
    const int expected = std::string(p.button) == "objOjos" ? 4 : std::string(p.button) == "objPelo" ? 2 : 1;
    EXPECT_EQ(f.nth(p.preview)->frame(), expected) << p.preview;
  }
}

// A value that only a loaded save file can hold: the preview keeps its frame, "LISTO" writes it back.
TEST(AvatarMaker, APartOutsideOneToFiveKeepsItsPreviewAndIsSavedUnchanged) {
  // One value below the range, one above it, a negative one and one between two choices.
  for (double loaded : {0.0, 6.0, -1.0, 2.5}) {
    SCOPED_TRACE(loaded);
    test::GameFixture f("Menu");
    f.state().pelo = loaded;
    f.game.goto_room("Avatar");
    f.frames(3);
    const AvatarPart& hair = part("objPelo");
    EXPECT_EQ(f.nth(hair.preview)->frame(), 0) << "never had a choice since the preview was made";
    // The head's preview has moved to its choice, so the hair's frame 0 does not merely mean that
    // the previews have not run yet.
    EXPECT_EQ(f.nth(part("objCaras").preview)->frame(), 1);
    f.tap("objGuardar_avatar");
    // The value comes back exactly, 2.5 included: saving neither rounds it nor forces it into 1 to
    // 5.
    EXPECT_EQ(saved(f).read_real("dato2", "pelo", -99), loaded);
  }
  // A preview that showed a choice keeps it when the value leaves 1 to 5; a press replaces the value.
  test::GameFixture f("Avatar");
  f.frames(2);
  f.state().pelo = 3;
  // The preview needs this frame to take the 3. Without it the 9 would overwrite the 3 unseen and
  // the preview would still show the 1 it had before.
  f.frames(1);
  f.state().pelo = 9;
  f.frames(1);
  EXPECT_EQ(f.nth(part("objPelo").preview)->frame(), 3);
  profile_test::choose(f, "objPelo", 5);
  EXPECT_EQ(f.state().pelo, 5);
  EXPECT_EQ(f.nth(part("objPelo").preview)->frame(), 5);
}

// The angle each label is drawn at, black copy and white copy alike.
double angle_of(const test::GameFixture& f, const std::string& text) {
  auto t = f.canvas.texts(text);
  EXPECT_EQ(t.size(), 2u) << text;
  // With any other number of copies there is no pair to compare. NAN lies near no number, so the
  // caller's check fails too and t is not read past its end.
  if (t.size() != 2) return NAN;
  EXPECT_EQ(t[0].angle, t[1].angle) << text;
  return t[0].angle;
}

TEST(AvatarMaker, HeadingAndLabelsWobbleInOppositeSenses) {
  // Not AvatarFixture, whose 12 frames would already have moved the angles.
  test::GameFixture f("Avatar");
  struct Row {
    int steps;
    double heading;
  };
  // Counting from the heading's creation; each frame is one step before the drawing.
  const Row rows[] = {{1, -0.2}, {14, -2.8}, {15, -3}, {16, -2.8}, {30, 0}, {45, 3}, {46, 2.8}, {75, -3}, {105, 3}};
  const char* with[] = {"Crea tu Personaje", "Ojos", "Boca", "Pelo"};
  const char* against[] = {"Cara", "Orejas", "Nariz", "Acc"};
  int at = 0;
  for (const Row& r : rows) {
    // The rows give steps since the start, so only the difference is run, such as 14 from step 16
    // to step 30. They must stay in ascending order.
    f.frames(r.steps - at);
    at = r.steps;
    // The tolerance is for 0.2, which has no exact binary form, so repeated steps gather a small
    // error.
    for (const char* t : with) EXPECT_NEAR(angle_of(f, t), r.heading, 1e-9) << t << " after " << r.steps;
    for (const char* t : against) EXPECT_NEAR(angle_of(f, t), -r.heading, 1e-9) << t << " after " << r.steps;
  }
}

TEST(AvatarMaker, LabelsStandOnTheirRowsBlackCopiesFirst) {
  AvatarFixture f;
  struct Label {
    const char* text;
    double y;
  };
  const Label labels[] = {{"Cara", 150}, {"Ojos", 220}, {"Orejas", 300}, {"Boca", 380},
                          {"Nariz", 455}, {"Pelo", 530}, {"Acc", 600}};
  std::vector<std::string> order;
  // The font keeps the heading out of the list, as it is drawn in "fontNota".
  for (const rt::DrawCall& c : f.canvas.last_frame())
    if (c.kind == rt::DrawCall::Text && c.state.font == "fontMarcador") order.push_back(c.what);
  std::vector<std::string> expected;
  // All seven black copies come before the first white one, so no label's shadow can cover another
  // label's white text.
  for (int copy = 0; copy < 2; ++copy)
    for (const Label& l : labels) expected.push_back(l.text);
  EXPECT_EQ(order, expected);
  for (const Label& l : labels) {
    auto t = f.canvas.texts(l.text);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].state.colour, rt::kBlack);
    EXPECT_EQ(t[0].x, 100);
    EXPECT_EQ(t[0].y, l.y);
    EXPECT_EQ(t[1].state.colour, rt::kWhite);
    // The white copy lies 2 pixels left of and above the black one: "Cara" is black at 100, 150
    // and white at 98, 148.
    EXPECT_EQ(t[1].x, 98);
    EXPECT_EQ(t[1].y, l.y - 2);
    EXPECT_EQ(t[0].state.halign, rt::HAlign::Center);
    EXPECT_EQ(t[0].state.valign, rt::VAlign::Middle);
  }
  auto heading = f.canvas.texts("Crea tu Personaje");
  ASSERT_EQ(heading.size(), 2u);
  rt::Instance* h = f.nth("objControladorAvatar_");
  // The heading is placed relative to its instance, with the same shift of 2 between its copies:
  // 25 for the first, 23 for the second.
  EXPECT_EQ(heading[0].x, h->x + 25);
  EXPECT_EQ(heading[0].y, h->y + 25);
  EXPECT_EQ(heading[1].x, h->x + 23);
  EXPECT_EQ(heading[1].y, h->y + 23);
  EXPECT_EQ(heading[0].state.font, "fontNota");
  auto listo = f.canvas.texts("LISTO");
  ASSERT_EQ(listo.size(), 1u) << "no shadow";
  rt::Instance* b = f.nth("objGuardar_avatar");
  EXPECT_EQ(listo[0].x, b->x + 25);
  EXPECT_EQ(listo[0].y, b->y + 40);
  EXPECT_EQ(listo[0].angle, 0);
}

}  // namespace
