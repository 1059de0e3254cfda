// Into a piano and out again, the clef objects, the end key, and the sharp/flat toggle.
#include <gtest/gtest.h>

#include "shell/tracks.h"
#include "tests/piano/piano_play.h"

namespace {

using piano_test::Piano;
using velmo::kMenuTrack;
using velmo::kPlayTrack;

// One row ties the object tapped in Seleccion to the room it opens, the clef object placed there,
// and the state flag, by name, that this clef raises.
struct RoomCase {
  const char* entry;
  const char* room;
  const char* clef_object;
  const char* clef_flag;
};
const RoomCase kRooms[] = {
    {"objPianoSol", "PianoSol", "objClaveSolPiano", "clavesol"},
    {"objPianoFa", "PianoFa", "objClaveFaPiano", "clavefa"},
    {"objPianoDo", "PianoDo", "objClavaDoPiano", "clavedo"},
};

// Reads a state value by name, so a test can loop over flag names. The result of get is
// dereferenced unchecked: the name must exist and hold a double.
double global(const test::GameFixture& f, const std::string& name) {
  return std::get<double>(*f.game.state()->get(name));
}

TEST(PianoRooms, EachEntryOpensItsPianoWithItsClefOnTheStaffAndOnePlayTrack) {
  for (const RoomCase& c : kRooms) {
    // The second pass starts with the play track already running, so the count of one copy below
    // also proves that entering does not lay a second copy over it.
    for (bool play_track_running : {false, true}) {
      SCOPED_TRACE(std::string(c.room) + (play_track_running ? " from a piano before" : ""));
      test::GameFixture f("Seleccion");
      if (play_track_running) velmo::switch_to_track(f.game, kPlayTrack);
      f.frames(2);
      // Drops what the menu and the track switch started, so that the first sound read after the
      // tap is the click.
      f.game.mixer().take_started();
      // The ad log only grows during the test; remembering its length lets the comparison below
      // look at the calls made from the tap onwards.
      const std::size_t ad_calls_before = f.ads.calls.size();
      f.tap(c.entry);
      ASSERT_EQ(f.game.room_name(), c.room);
      EXPECT_EQ(std::vector<std::string>(f.ads.calls.begin() + long(ad_calls_before), f.ads.calls.end()),
                (std::vector<std::string>{"load_rewarded ", "add_banner  1"}))
          << "a rewarded video on the way in, the banner in the room";
      ASSERT_EQ(f.game.count("o_banner"), 1);
      EXPECT_EQ(std::pair(f.game.first("o_banner")->x, f.game.first("o_banner")->y), std::pair(0.0, 0.0));
      auto started = f.game.mixer().take_started();
      ASSERT_GE(started.size(), 2u);
      EXPECT_EQ(started[0].name, velmo::kClick);
      EXPECT_EQ(f.copies(kPlayTrack), 1) << "one copy of the play track";
      EXPECT_EQ(f.copies(kMenuTrack), 0);
      ASSERT_EQ(f.game.count(c.clef_object), 1);
      EXPECT_EQ(global(f, c.clef_flag), 1) << "from the clef object's first step";
      for (const RoomCase& other : kRooms) {
        // Both references point into kRooms, so equal addresses mean the same row.
        if (&other == &c) continue;
        EXPECT_EQ(global(f, other.clef_flag), 0) << other.clef_flag;
      }
    }
  }
}

TEST(PianoRooms, TheClefObjectDrawsTheNameRowWithGapsForEmptySlots) {
  Piano p("PianoDo");
  // Slot i is drawn at 700 + 30 * i: "a" in slot 3 lands at 790 and "Z" in slot 9 at 970, so the
  // empty slots still take up their width.
  p.state().Nombre = {"A", "n", "", "a", "", "", "", "", "", "Z"};
  p.frames(1);
  for (auto [letter, x] : {std::pair{"A", 700}, {"n", 730}, {"a", 790}, {"Z", 970}}) {
    auto t = p.canvas.texts(letter);
    ASSERT_EQ(t.size(), 1u) << letter;
    EXPECT_EQ(t[0].x, x);
    EXPECT_EQ(t[0].y, 20);
    EXPECT_EQ(t[0].state.font, "fontMarcador");
    EXPECT_EQ(t[0].state.colour, rt::kBlack);
  }
  EXPECT_TRUE(p.canvas.texts("").empty()) << "an empty slot draws nothing";
}

TEST(PianoRooms, TheEndKeyShowsTheTrebleGOrTheBassC) {
  const std::tuple<const char*, int, const char*> cases[] = {{"PianoSol", 0, "Sol"}, {"PianoFa", 1, "Do"}};
  for (const auto& [room, frame, label] : cases) {
    SCOPED_TRACE(room);
    Piano p(room);
    ASSERT_EQ(p.game.count("objNotaFin"), 1);
    rt::Instance* end = p.nth("objNotaFin");
    EXPECT_EQ(end->frame(), frame);
    // keys() sorts by the centre's x, so back() is the rightmost key.
    EXPECT_EQ(end, p.keys().back()) << "the last key on the right";
    auto texts = p.canvas.texts(label);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const rt::DrawCall& t) {
      // The label starts 10 px into the key for "Sol" and 20 px for the two-letter names, 150 px
      // below the key's y.
      return t.x == end->x + (std::string(label) == "Sol" ? 10 : 20) && t.y == end->y + 150;
    }));
  }
  Piano alto("PianoDo");
  EXPECT_EQ(alto.game.count("objNotaFin"), 0);
}

TEST(PianoRooms, MenuClearsTheClefFlagsAndLeavesThePlayTrackPlaying) {
  for (const RoomCase& c : kRooms) {
    SCOPED_TRACE(c.room);
    test::GameFixture f("Seleccion");
    f.tap(c.entry);
    // Gives the clef object steps in which to raise its flag, so the zeros read after leaving come
    // from the way out.
    f.frames(30);
    // A copy, not a reference: the whole log is compared after the return to the menu.
    const auto ad_calls = f.ads.calls;
    // With the entry's sounds dropped, a play track restarted on the way out would show up as a
    // second start beside the click.
    f.game.mixer().take_started();
    f.tap("objBotonVolverMenu");
    ASSERT_EQ(f.game.room_name(), "Seleccion");
    for (const char* flag : {"clavesol", "clavefa", "clavedo"}) EXPECT_EQ(global(f, flag), 0) << flag;
    EXPECT_EQ(f.copies(kPlayTrack), 1);
    EXPECT_EQ(f.copies(kMenuTrack), 0);
    auto started = f.game.mixer().take_started();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].name, velmo::kClick);
    EXPECT_EQ(f.ads.calls, ad_calls) << "no request on the way out: no interstitial, nothing of the banner";
    // And back in: still one play track.
    f.tap(c.entry);
    EXPECT_EQ(f.copies(kPlayTrack), 1);
  }
}

// The mode sign, the black keys' labels and the staff all follow the toggle from the frame it is pressed in.
TEST(PianoToggle, EachPressSwitchesSharpsAndFlatsForTheSignTheLabelsAndTheStaff) {
  Piano p("PianoSol");
  auto keys = p.keys();
  rt::Instance* cs4 = keys[1];
  // A run starts in sharps, so press 1 gives flats and press 2 brings sharps back.
  for (int press = 1; press <= 2; ++press) {
    const bool sharps = press % 2 == 0;
    SCOPED_TRACE("press " + std::to_string(press));
    p.sounds();
    p.press("objBemolSostenido");
    p.frames(1);
    EXPECT_EQ(global(p, "alteracion"), sharps ? 1 : 0);
    EXPECT_EQ(p.nth("objSostenido")->frame(), sharps ? 0 : 1);
    EXPECT_DOUBLE_EQ(p.nth("objBemolSostenido")->image_yscale, 0.8);
    auto started = p.sounds();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].name, velmo::kClick);
    // The label names the natural that the black key alters: Do raised in sharps, Re lowered in
    // flats.
    auto label = p.canvas.texts(sharps ? "Do" : "Re");
    EXPECT_TRUE(std::any_of(label.begin(), label.end(), [&](const rt::DrawCall& t) {
      return t.x == cs4->x && t.y == cs4->y + 20;
    })) << "C#4/Db4 reads " << (sharps ? "Do" : "Re");
    p.release("objBemolSostenido");
    p.frames(1);
    EXPECT_DOUBLE_EQ(p.nth("objBemolSostenido")->image_yscale, 1);

    // The same key now has to put its note on the step of the new mode, C4 or D4.
    p.hold(cs4);
    ASSERT_EQ(p.signs().size(), 1u);
    EXPECT_EQ(p.signs()[0]->frame(), sharps ? 0 : 1);
    EXPECT_EQ(p.shown(), std::set<std::string>{sharps ? "C4" : "D4"});
    // Clears the staff, so the next turn again finds exactly one sign.
    p.release_on(cs4);
    p.frames(1);
  }
}

// A sign keeps the frame it was made with; a black note held across a switch gets a new sign, in the new mode.
TEST(PianoToggle, ASignKeepsItsFrameAndSignsMadeAfterASwitchShowTheNewMode) {
  Piano p("PianoDo");
  rt::Instance* gs3 = p.keys()[6];  // G#3/Ab3
  p.hold(gs3);
  ASSERT_EQ(p.signs().size(), 1u);
  // Kept across the switch, to check this very instance rather than whichever sign comes first
  // later.
  rt::Instance* sharp = p.signs()[0];
  p.press("objBemolSostenido");
  p.frames(1);
  EXPECT_EQ(sharp->frame(), 0);
  // The key is still held, so the switch adds a flat on A3 beside the sharp on G3; the newer sign
  // comes second in the list.
  ASSERT_EQ(p.signs().size(), 2u);
  EXPECT_EQ(p.signs()[1]->frame(), 1);
  EXPECT_EQ(p.shown(), (std::set<std::string>{"G3", "A3"})) << "the sharp made before stays until a release";
  // Both notes belong to the one flag SolSos1, which a black key's release takes off, so a single
  // release clears the sharp and the flat together.
  p.release_on(gs3);
  p.frames(1);
  EXPECT_TRUE(p.signs().empty());
  EXPECT_TRUE(p.notes().empty());
}

TEST(PianoToggle, LetGoOutsideItStaysPressedButTheModeHasSwitched) {
  Piano p("PianoFa");
  rt::Instance* toggle = p.nth("objBemolSostenido");
  p.press("objBemolSostenido");
  p.frames(1);
  // 200 px above the toggle's own y, so the release misses it and its scale stays at 0.8.
  p.game.queue_release(toggle->x, toggle->y - 200);
  p.frames(5);
  EXPECT_DOUBLE_EQ(toggle->image_yscale, 0.8);
  EXPECT_EQ(global(p, "alteracion"), 0);
  // A release without a new press restores the scale but must not switch the mode again:
  // alteracion stays 0.
  p.release("objBemolSostenido");
  p.frames(1);
  EXPECT_DOUBLE_EQ(toggle->image_yscale, 1);
  EXPECT_EQ(global(p, "alteracion"), 0);
}

TEST(PianoToggle, TheModeIsKeptFromOnePianoVisitToTheNext) {
  test::GameFixture f("Seleccion");
  EXPECT_EQ(global(f, "alteracion"), 1) << "each run starts in sharps";
  f.tap("objPianoSol");
  // One switch away from the starting 1 leaves alteracion at 0, which has to survive the menu and
  // the entry to another piano.
  f.tap("objBemolSostenido");
  f.tap("objBotonVolverMenu");
  ASSERT_EQ(f.game.room_name(), "Seleccion");
  f.tap("objPianoDo");
  ASSERT_EQ(f.game.room_name(), "PianoDo");
  f.frames(1);
  EXPECT_EQ(global(f, "alteracion"), 0);
  EXPECT_EQ(f.nth("objSostenido")->frame(), 1);
  EXPECT_FALSE(f.canvas.texts("Si").empty()) << "A#3/Bb3 reads Si";
}

}  // namespace
