// The .notes parser: what a sound source means, and which lines it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/baker/notes.h"

namespace {

using bake::parse_key;
using bake::parse_notes;

// Feeds short .notes sources to the parser in memory and checks what comes back, with no files or
// fixtures. parse_key is tried by itself on single names. parse_notes is then read two ways:
// through its list, for the times, channels and totals of a good source, and through its errors,
// for the line number and wording of a bad one. The tests share no state and can run in any order.
TEST(NoteNames, MapToMidiNumbers) {
  const struct {
    const char* name;
    // Worked from C4 = 60, twelve keys an octave: B#3 is 59 + 1 = 60 and Cb4 is 60 - 1 = 59. The
    // expected -1 means refused, as for Ab9, which would be 128, one past the top key.
    int key;
  } cases[] = {
      {"C4", 60}, {"A4", 69},  {"C#4", 61}, {"Db4", 61}, {"Bb3", 58}, {"B#3", 60}, {"Cb4", 59},
      {"C-1", 0}, {"G9", 127}, {"n37", 37}, {"n0", 0},   {"n127", 127},
      // not notes
      {"H4", -1}, {"c4", -1}, {"C", -1}, {"C#", -1}, {"Ab9", -1}, {"A9", -1}, {"Cb-1", -1},
      {"n128", -1}, {"n", -1}, {"n-1", -1}, {"C4x", -1}, {"C##4", -1}, {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_key(c.name), c.key) << c.name;
}

TEST(NotesParser, PlacesNotesChordsAndRestsInTime) {
  const auto parsed = parse_notes(
      "# a test tune\n"
      "tempo 60          # a quarter is one second\n"
      "velocity 90\n"
      "C4 1/4\n"
      "r 1/4\n"
      "C4+E4+G4 1/2\n"
      "D4 3/8  \n");
  // The streamed text is evaluated only when the assertion fails, so errors[0] is not read after a
  // good parse.
  ASSERT_TRUE(parsed.ok()) << parsed.errors[0].message;
  const auto& list = parsed.list;
  // One note, a chord of three and one more note: the rest moves time on but adds no entry.
  ASSERT_EQ(list.notes.size(), 5u);
  EXPECT_DOUBLE_EQ(list.notes[0].start, 0);
  EXPECT_DOUBLE_EQ(list.notes[0].end, 1);
  EXPECT_EQ(list.notes[0].velocity, 90);
  for (int i = 1; i <= 3; ++i) {  // the chord starts after the rest
    EXPECT_DOUBLE_EQ(list.notes[i].start, 2);
    EXPECT_DOUBLE_EQ(list.notes[i].end, 4);
  }
  EXPECT_EQ(list.notes[3].key, 67);
  // At tempo 60 a whole note lasts 4 s, so 3/8 is 1.5 s, counted from the chord's end at 4.
  EXPECT_DOUBLE_EQ(list.notes[4].end, 5.5);
  EXPECT_DOUBLE_EQ(list.music_end, 5.5);
  EXPECT_DOUBLE_EQ(list.length(), 5.8);  // default tail 0.3
  EXPECT_DOUBLE_EQ(list.gain, 0.6);
  EXPECT_FALSE(list.loops());
}

TEST(NotesParser, TracksStartTogetherAndTheLongestSetsTheLength) {
  const auto parsed = parse_notes(
      "program 0\n"
      "C4 1/2\n"
      "track\n"
      "program 33\n"
      "velocity 50\n"
      "C2 1/4\n"
      "C2 1/4\n"
      "r 1/2\n"  // a trailing rest still counts: it is part of a loop's length
      "track\n"
      "program drums\n"
      "n36 1/8\n"
      "tail 0\n"
      "gain 0.9\n");
  ASSERT_TRUE(parsed.ok()) << parsed.errors[0].message;
  const auto& list = parsed.list;
  EXPECT_EQ(list.tracks, 3);
  // Notes stay in track order, not time order: the drum note is last although it starts at 0,
  // before notes[2] at 0.5. The indexes below rely on this.
  ASSERT_EQ(list.notes.size(), 4u);
  EXPECT_DOUBLE_EQ(list.notes[1].start, 0);  // the second track starts at time 0
  EXPECT_EQ(list.notes[1].program, 33);
  EXPECT_EQ(list.notes[1].velocity, 50);
  EXPECT_NE(list.notes[1].channel, list.notes[0].channel);
  EXPECT_EQ(list.notes[3].channel, bake::kDrumChannel);
  EXPECT_EQ(list.notes[0].velocity, 100);  // velocity belongs to its track
  EXPECT_DOUBLE_EQ(list.music_end, 2.0);   // 1/4+1/4+1/2 at the default 120
  EXPECT_DOUBLE_EQ(list.length(), 2.0);
  EXPECT_TRUE(list.loops());
  EXPECT_DOUBLE_EQ(list.gain, 0.9);
}

TEST(NotesParser, MelodicTracksNeverUseThePercussionChannel) {
  std::string text;
  // The first track needs no "track" line, so this makes exactly kMaxTracks tracks; the one added
  // below is refused.
  for (int t = 0; t < bake::kMaxTracks; ++t) text += (t ? "track\n" : "") + std::string("C4 1/4\n");
  const auto parsed = parse_notes(text);
  ASSERT_TRUE(parsed.ok());
  for (const auto& n : parsed.list.notes) EXPECT_NE(n.channel, bake::kDrumChannel);
  EXPECT_FALSE(parse_notes(text + "track\nC4 1/4\n").ok());
}

TEST(NotesParser, ReportsEveryBadLineWithItsNumber) {
  const struct {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"C4\n", 1, "expected"},
      {"C4 1/4 1/4\n", 1, "expected"},
      {"C4 1/0\n", 1, "length"},
      {"C4 0/4\n", 1, "length"},
      {"C4 -1/4\n", 1, "length"},
      {"C4 quarter\n", 1, "length"},
      {"H4 1/4\n", 1, "unknown"},
      {"C4+X4 1/4\n", 1, "unknown"},
      {"volume 3\n", 1, "unknown"},
      {"r+C4 1/4\n", 1, "unknown"},
      {"C4 1/4\ntempo 90\n", 2, "before the first note"},
      {"tempo 90\ntempo 100\nC4 1/4\n", 2, "twice"},
      {"tempo 0\nC4 1/4\n", 1, "tempo"},
      {"velocity 0\nC4 1/4\n", 1, "velocity"},
      {"velocity 128\nC4 1/4\n", 1, "velocity"},
      {"program 128\nC4 1/4\n", 1, "program"},
      {"program piano\nC4 1/4\n", 1, "program"},
      {"C4 1/4\ntail -1\n", 2, "tail"},
      {"C4 1/4\ngain 0\n", 2, "gain"},
      {"C4 1/4\ngain loud\n", 2, "gain"},
      {"C4 1/4\ntrack 2\n", 2, "track"},
      {"# only a comment\n", 1, "no notes"},
      {"", 1, "no notes"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_notes(c.text);
    ASSERT_FALSE(parsed.ok()) << c.text;
    EXPECT_EQ(parsed.errors[0].line, c.line) << c.text;
    EXPECT_NE(parsed.errors[0].message.find(c.says), std::string::npos) << c.text << " -> " << parsed.errors[0].message;
  }
}

TEST(NotesParser, KeepsGoingAfterABadLineSoAllAreReported) {
  const auto parsed = parse_notes("C4 1/4\nQ4 1/4\nE4 1/4\nvelocity 300\r\nG4 1/4\r\n");
  // A carriage return taken as part of "1/4" would add a third error here and lose the G4 counted
  // below.
  ASSERT_EQ(parsed.errors.size(), 2u);
  EXPECT_EQ(parsed.errors[0].line, 2);
  EXPECT_EQ(parsed.errors[1].line, 4);
  EXPECT_EQ(parsed.list.notes.size(), 3u);  // Windows line ends are fine
}

}  // namespace
