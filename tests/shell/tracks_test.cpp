// The two tracks: the title starts the menu track, "INICIO" restarts it, and a track never doubles.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/tracks.h"
#include "tests/harness.h"

namespace {

using velmo::kMenuTrack;
using velmo::kPlayTrack;

// How far into its sound the one playing copy of `name` stands.
double position_ms(const test::GameFixture& f, const std::string& name) {
  for (const rt::PlayingSound& s : const_cast<rt::Game&>(f.game).mixer().playing())
    if (s.name == name) return f.audio.position_ms(s.channel);
  ADD_FAILURE() << name << " is not playing";
  return -1;
}

int starts(const test::GameFixture& f, const std::string& name) {
  const auto& log = const_cast<rt::Game&>(f.game).mixer().started_log();
  return int(std::count_if(log.begin(), log.end(), [&](const rt::SoundStart& s) { return s.name == name; }));
}

TEST(Tracks, TheTitleLoopsTheMenuTrack) {
  test::GameFixture f;
  EXPECT_EQ(f.copies(kMenuTrack), 1);
  auto playing = f.game.mixer().playing();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_TRUE(playing[0].loop);
  EXPECT_EQ(playing[0].priority, 100);
}

TEST(Tracks, InicioLeavesOneMenuTrackFromItsStart) {
  test::GameFixture f;
  f.frames(120);
  f.tap("objBoton");  // "NUEVO"
  f.tap("objGuardar_avatar");  // "LISTO"
  f.tap("objBotonRegistro");   // "LISTO"
  ASSERT_EQ(f.game.room_name(), "Seleccion");
  f.frames(60);
  ASSERT_EQ(f.copies(kMenuTrack), 1);
  EXPECT_GT(position_ms(f, kMenuTrack), 3000) << "the track played on through the new-player path";
  EXPECT_EQ(starts(f, kMenuTrack), 1);
  f.tap("objBotonReversa");  // "INICIO"
  ASSERT_EQ(f.game.room_name(), "Menu");
  EXPECT_EQ(f.copies(kMenuTrack), 1);
  EXPECT_EQ(starts(f, kMenuTrack), 2);
  EXPECT_LT(position_ms(f, kMenuTrack), 40) << "from its beginning";
}

TEST(Tracks, LoadKeepsTheMenuTrackPlaying) {
  test::GameFixture f;
  f.frames(30);
  f.tap("objCargar");
  ASSERT_EQ(f.game.room_name(), "Seleccion");
  EXPECT_EQ(f.copies(kMenuTrack), 1);
  EXPECT_EQ(starts(f, kMenuTrack), 1);
}

// Starting a track that already plays leaves one copy, from its beginning, never two over each other.
TEST(Tracks, StartingAPlayingTrackRestartsIt) {
  test::GameFixture f;
  f.frames(90);
  velmo::start_track(f.game, kMenuTrack);
  f.frames(1);
  EXPECT_EQ(f.copies(kMenuTrack), 1);
  EXPECT_LT(position_ms(f, kMenuTrack), 40);
  velmo::start_track(f.game, kPlayTrack);
  velmo::start_track(f.game, kPlayTrack);
  EXPECT_EQ(f.copies(kPlayTrack), 1);
}

TEST(Tracks, SwitchingStopsTheOtherTrack) {
  test::GameFixture f;
  velmo::switch_to_track(f.game, kPlayTrack);
  EXPECT_EQ(f.copies(kMenuTrack), 0);
  EXPECT_EQ(f.copies(kPlayTrack), 1);
  velmo::switch_to_track(f.game, kPlayTrack);
  EXPECT_EQ(f.copies(kPlayTrack), 1);
  velmo::switch_to_track(f.game, kMenuTrack);
  EXPECT_EQ(f.copies(kMenuTrack), 1);
  EXPECT_EQ(f.copies(kPlayTrack), 0);
}

// Back from a piano the play track still runs on the mode choice; the title then plays only its own.
TEST(Tracks, TheTitleStopsAPlayTrackLeftRunning) {
  test::GameFixture f("Seleccion");
  velmo::switch_to_track(f.game, kPlayTrack);
  f.frames(30);
  f.tap("objBotonReversa");  // "INICIO"
  ASSERT_EQ(f.game.room_name(), "Menu");
  EXPECT_EQ(f.copies(kPlayTrack), 0);
  EXPECT_EQ(f.copies(kMenuTrack), 1);
}

}  // namespace
