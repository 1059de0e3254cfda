// What a child hears on a piano: the keys from left to right climb one semitone at a time.
#include <gtest/gtest.h>

#include "assets/baker/notes.h"
#include "tests/assets/sample_pitch.h"
#include "tests/piano/piano_play.h"

namespace {

using piano_test::Piano;

TEST(PianoScale, TheTwentyKeysFromTheLeftRiseByASemitoneFromTheLowestNote) {
  const struct {
    const char* room;
    const char* lowest;
  } pianos[] = {{"PianoSol", "C4"}, {"PianoFa", "F2"}, {"PianoDo", "D3"}};
  for (const auto& piano : pianos) {
    SCOPED_TRACE(piano.room);
    Piano p(piano.room);
    const auto keys = p.keys();
    ASSERT_EQ(keys.size(), 20u);
    p.sounds();
    for (int i = 0; i < 20; ++i) {
      p.hold(keys[i]);
      p.release_on(keys[i]);
      p.frames(1);
      const auto started = p.sounds();
      ASSERT_EQ(started.size(), 1u) << "key " << i;
      EXPECT_EQ(test_assets::written_key(started[0].name), bake::parse_key(piano.lowest) + i)
          << "key " << i << " sounds " << started[0].name;
    }
  }
}

}  // namespace
