// The channel policy of the mixer, over a silent backend with a small pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/headless/silent_audio.h"
#include "runtime/mixer.h"

namespace {

// Checks which channel a new sound gets, when sounds end and what is recorded about their starts.
// The tests start sounds through the mixer, move time forward and compare the mixer's list with
// the busy state and positions of the silent backend under it. Time moves in two ways:
// mixer.advance_ms drives the backend as well, while audio.advance_ms moves the backend alone, so
// the mixer has to notice the change by itself. The fixture gives each test a fresh pair with
// three channels, and tests that need another pool build their own.
struct Start {
  const char* name;
  int priority;
};

// Unknown sounds last 500 ms in the silent backend.
struct MixerFixture : ::testing::Test {
  // Declared before the mixer because members are built in this order and destroyed in reverse:
  // the backend exists when the mixer is built on it, and outlives it.
  rt::SilentAudio audio{nullptr, 3};
  rt::Mixer mixer{audio};

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const rt::PlayingSound& p : mixer.playing()) out.push_back(p.name);
    return out;
  }
};

using MixerPolicy = MixerFixture;

// A free channel is used first; otherwise the lowest priority gives way unless it is above the new
// sound, and among equals the oldest goes. In "oldest of the lowest", b and c both have 5 on
// channels 1 and 2, so d at 5 takes channel 1 from b and the list becomes a, c, d.
TEST_F(MixerPolicy, ChannelChoiceWhenStarting) {
  struct Case {
    const char* what;
    std::vector<Start> before;
    Start next;
    int channel;  // -1: dropped
    std::vector<std::string> after;  // in start order
  };
  const Case cases[] = {
      {"free channel", {{"a", 10}, {"b", 10}}, {"c", 0}, 2, {"a", "b", "c"}},
      {"lowest gives way", {{"a", 10}, {"b", 5}, {"c", 20}}, {"d", 10}, 1, {"a", "c", "d"}},
      {"oldest of the lowest", {{"a", 20}, {"b", 5}, {"c", 5}}, {"d", 5}, 1, {"a", "c", "d"}},
      {"equal priority gives way", {{"a", 100}, {"b", 100}, {"c", 100}}, {"d", 100}, 0, {"b", "c", "d"}},
      {"all above: dropped", {{"a", 50}, {"b", 60}, {"c", 70}}, {"d", 10}, -1, {"a", "b", "c"}},
      {"lowest just above: dropped", {{"a", 11}, {"b", 11}, {"c", 11}}, {"d", 10}, -1, {"a", "b", "c"}},
      {"negative priorities", {{"a", -1}, {"b", -5}, {"c", 0}}, {"d", -5}, 1, {"a", "c", "d"}},
      {"same sound again", {{"a", 1}, {"a", 1}, {"a", 1}}, {"a", 1}, 0, {"a", "a", "a"}},
  };
  for (const Case& c : cases) {
    rt::SilentAudio three_channels(nullptr, 3);
    rt::Mixer m(three_channels);
    for (const Start& s : c.before) ASSERT_GE(m.play(s.name, s.priority, false), 0) << c.what;
    // Discards the starts that filled the pool, so that the count taken below belongs to the next
    // sound alone.
    m.take_started();
    EXPECT_EQ(m.play(c.next.name, c.next.priority, false), c.channel) << c.what;
    std::vector<std::string> after;
    for (const rt::PlayingSound& p : m.playing()) after.push_back(p.name);
    EXPECT_EQ(after, c.after) << c.what;
    EXPECT_EQ(m.take_started().size(), c.channel >= 0 ? 1u : 0u) << c.what;  // a dropped sound never started
    // For a dropped sound channel 0 is looked at instead: the pool was full, so the sound there
    // must still be playing.
    EXPECT_EQ(three_channels.busy(c.channel >= 0 ? c.channel : 0), true) << c.what;
  }
}

// Separates age from channel number. Choosing the lowest channel among equal priorities would
// throw out e, which has only just started on channel 0.
TEST_F(MixerPolicy, OldestMeansStartedFirstNotLowestChannel) {
  mixer.play("a", 5, false);
  mixer.play("b", 5, false);
  mixer.play("c", 5, false);
  mixer.stop("a");
  EXPECT_EQ(mixer.play("e", 5, false), 0);  // the newest now sits on channel 0
  EXPECT_EQ(mixer.play("d", 5, false), 1);  // so "b" is the oldest
  EXPECT_EQ(names(), (std::vector<std::string>{"c", "e", "d"}));
}

// Neither looping nor being paused protects a sound: music has the lowest priority, 0, so click
// takes its channel.
TEST_F(MixerPolicy, LoopedAndPausedSoundsCanGiveWay) {
  mixer.play("music", 0, true);
  mixer.play("b", 50, false);
  mixer.play("c", 50, false);
  mixer.pause_all();
  EXPECT_EQ(mixer.play("click", 100, false), 0);
  EXPECT_FALSE(mixer.is_playing("music"));
  EXPECT_EQ(audio.position_ms(0), 0);  // the new sound starts from its beginning
}

TEST_F(MixerPolicy, EmptyPoolDropsEverything) {
  rt::SilentAudio none(nullptr, 0);
  rt::Mixer m(none);
  EXPECT_EQ(m.play("a", 1000, false), -1);
  EXPECT_TRUE(m.playing().empty());
}

// ---------------------------------------------------------------------------------------------------------------

using MixerLifetime = MixerFixture;

// With 500 ms sounds, a and b are still there at 499 ms and over at 501 ms, while the looped one
// goes on and keeps channel 2.
TEST_F(MixerLifetime, FinishedSoundsFreeTheirChannels) {
  mixer.play("a", 100, false);
  mixer.play("b", 100, false);
  mixer.play("loop", 100, true);
  mixer.advance_ms(499);
  EXPECT_EQ(mixer.playing().size(), 3u);
  mixer.advance_ms(2);
  EXPECT_EQ(names(), (std::vector<std::string>{"loop"}));
  EXPECT_EQ(mixer.play("low", 0, false), 0);  // a freed channel takes even the lowest priority
  EXPECT_EQ(mixer.play("low", 0, false), 1);
  mixer.advance_ms(10000);
  EXPECT_TRUE(mixer.is_playing("loop"));  // looped sounds never finish
}

// The three sounds ended at 500 ms but mixer.advance_ms has not run, so the queries must take the
// backend's state into account. The last play shows that starting does too: d at priority 0 would
// be dropped if sounds of priority 100 still held the channels.
TEST_F(MixerLifetime, AFinishedSoundIsSeenBeforeTheNextReap) {
  mixer.play("a", 100, false);
  mixer.play("b", 100, false);
  mixer.play("c", 100, false);
  audio.advance_ms(600);  // the device moves on by itself
  EXPECT_FALSE(mixer.is_playing("a"));
  EXPECT_EQ(mixer.copies("b"), 0);
  EXPECT_TRUE(mixer.playing().empty());
  EXPECT_EQ(mixer.play("d", 0, false), 0);
}

TEST_F(MixerLifetime, StopEndsEveryCopyAndOnlyThoseCopies) {
  mixer.play("a", 1, false);
  mixer.play("b", 1, false);
  mixer.play("a", 1, true);
  EXPECT_EQ(mixer.copies("a"), 2);
  mixer.stop("a");
  EXPECT_EQ(mixer.copies("a"), 0);
  EXPECT_FALSE(audio.busy(0));
  EXPECT_FALSE(audio.busy(2));
  EXPECT_EQ(names(), (std::vector<std::string>{"b"}));
  mixer.stop("never played");
  // At -100 this sound could not push out b, which has priority 1, so it can start only on a
  // channel that is really free.
  EXPECT_EQ(mixer.play("z", -100, false), 0);  // the stopped channels are free again
  EXPECT_EQ(mixer.play("z", -100, false), 2);
}

// The 5000 ms spent paused do not count for a: it stands at 200 ms, also during the 100 ms that b
// plays alone. After resuming, 299 ms bring it to 499 and 2 more bring it past its 500 ms end.
TEST_F(MixerLifetime, PauseAndResumeKeepThePosition) {
  mixer.play("a", 1, false);
  mixer.play("loop", 1, true);
  mixer.advance_ms(200);
  mixer.pause_all();
  mixer.advance_ms(5000);
  std::vector<rt::PlayingSound> p = mixer.playing();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_TRUE(p[0].paused && p[1].paused);
  EXPECT_EQ(audio.position_ms(0), 200);

  int fresh = mixer.play("b", 1, false);  // started while paused: it plays
  mixer.advance_ms(100);
  EXPECT_EQ(audio.position_ms(fresh), 100);

  mixer.resume_all();
  EXPECT_EQ(audio.position_ms(0), 200);
  for (const rt::PlayingSound& s : mixer.playing()) EXPECT_FALSE(s.paused) << s.name;
  mixer.advance_ms(299);
  EXPECT_TRUE(mixer.is_playing("a"));
  mixer.advance_ms(2);
  EXPECT_FALSE(mixer.is_playing("a"));
  EXPECT_TRUE(mixer.is_playing("loop"));
}

TEST_F(MixerLifetime, PlayingListsOneEntryPerCopyInStartOrder) {
  mixer.play("x", 7, true);
  mixer.play("x", 3, false);
  std::vector<rt::PlayingSound> p = mixer.playing();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].name, "x");
  EXPECT_EQ(p[0].priority, 7);
  EXPECT_TRUE(p[0].loop);
  EXPECT_EQ(p[0].channel, 0);
  EXPECT_EQ(p[1].priority, 3);
  EXPECT_FALSE(p[1].loop);
  EXPECT_EQ(p[1].channel, 1);
}

// ---------------------------------------------------------------------------------------------------------------

using MixerRecord = MixerFixture;

// Two separate records of the same starts: taking empties the first, while the log goes on growing
// until it is cleared. After c the first holds one start and the log three.
TEST_F(MixerRecord, StartsAreTakenOnceAndLoggedForTheRun) {
  mixer.play("a", 100, false);
  mixer.play("b", 0, true);
  std::vector<rt::SoundStart> taken = mixer.take_started();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].name, "a");
  EXPECT_EQ(taken[0].priority, 100);
  EXPECT_TRUE(taken[1].loop);
  EXPECT_TRUE(mixer.take_started().empty());
  mixer.play("c", 0, false);
  EXPECT_EQ(mixer.take_started().size(), 1u);
  EXPECT_EQ(mixer.started_log().size(), 3u);
  mixer.clear_log();
  EXPECT_TRUE(mixer.started_log().empty());
}

// A muted start returns -1 just as a dropped one does, but it is recorded, which a dropped one is
// not.
TEST_F(MixerRecord, MutedPlaysNothingButRecordsTheStart) {
  mixer.set_muted(true);
  EXPECT_EQ(mixer.play("a", 100, false), -1);
  EXPECT_EQ(mixer.play("a", 100, false), -1);
  EXPECT_FALSE(audio.busy(0));
  EXPECT_EQ(mixer.copies("a"), 0);
  EXPECT_EQ(mixer.started_log().size(), 2u);
  EXPECT_EQ(mixer.take_started().size(), 2u);
  mixer.set_muted(false);
  EXPECT_EQ(mixer.play("a", 100, false), 0);
}

// A long session never grows without bound: the lists keep the latest starts, the newest last.
TEST_F(MixerRecord, ALongSessionKeepsOnlyTheLatestStarts) {
  // Each sound is over before the next one starts, so none is dropped and all 10000 starts are
  // recorded, far more than the 4096 that may be kept.
  for (int n = 0; n < 10000; ++n) {
    mixer.play("s" + std::to_string(n), 1, false);
    mixer.advance_ms(1000);
  }
  EXPECT_LE(mixer.started_log().size(), 4096u);
  // The lower bound allows many old entries to be cut at once, as long as half the limit remains.
  EXPECT_GE(mixer.started_log().size(), 2048u);
  EXPECT_EQ(mixer.started_log().back().name, "s9999");
  auto taken = mixer.take_started();
  // Nothing took the starts during the loop, so this list needs a limit of its own.
  EXPECT_LE(taken.size(), 4096u);
  EXPECT_EQ(taken.back().name, "s9999");
}

}  // namespace
