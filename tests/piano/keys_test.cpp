// Every key of the three pianos: what it sounds, which note it shows where, and what a release takes off.
#include <gtest/gtest.h>

#include <set>

#include "tests/piano/piano_play.h"

namespace {

using piano_test::Piano;

struct KeyCase {
  const char* pitch;  // a black key by both its names
  const char* flag;
  const char* sound;
};

struct KeyboardCase {
  const char* room;
  KeyCase keys[20];  // from the left
};

const KeyboardCase kKeyboards[] = {
    {"PianoSol",
     {{"C4", "Do1", "sndDo1"},         {"C#4/Db4", "DoSos1", "DoS1"}, {"D4", "Re1", "sndRe1"},
      {"D#4/Eb4", "ReSos1", "Res1"},   {"E4", "Mi1", "sndMi1"},       {"F4", "Fa1", "sndFa1"},
      {"F#4/Gb4", "FaSos1", "FaS1"},   {"G4", "Sol1", "sndSol1"},     {"G#4/Ab4", "SolSos1", "SolS1"},
      {"A4", "La1", "sndLa1"},         {"A#4/Bb4", "LaSos1", "LaS1"}, {"B4", "Si1", "sndSi"},
      {"C5", "Do2", "sndDo2"},         {"C#5/Db5", "DoSos2", "DoS2"}, {"D5", "Re2", "sndRe2"},
      {"D#5/Eb5", "ReSos2", "ReS2"},   {"E5", "Mi2", "sndMi2"},       {"F5", "Fa2", "sndFa2"},
      {"F#5/Gb5", "FaSos2", "FaS2"},   {"G5", "Sol2", "sndSol2"}}},
    {"PianoFa",
     {{"F2", "Fa3", "sndFaF"},              {"F#2/Gb2", "FaSos0", "FaS0"},      {"G2", "Sol3", "sndSolF"},
      {"G#2/Ab2", "SolSos0", "SolS0"},      {"A2", "La3", "sndLaF"},            {"A#2/Bb2", "LaSos0", "LaS0"},
      {"B2", "Si3", "sndSi1"},              {"C3", "Do1", "sndDoGrave"},        {"C#3/Db3", "DoSos1", "DoSGrave"},
      {"D3", "Re1", "sndReGrave"},          {"D#3/Eb3", "ReSos1", "ReSGrave"},  {"E3", "Mi1", "sndMiGrave"},
      {"F3", "Fa1", "sndFaGrave"},          {"F#3/Gb3", "FaSos1", "FaSGrave"},  {"G3", "Sol1", "sndSolGrave"},
      {"G#3/Ab3", "SolSos1", "SolSGrave"},  {"A3", "La1", "sndLaGrave"},        {"A#3/Bb3", "LaSos1", "LaSGrave"},
      {"B3", "Si1", "sndSiGrave"},          {"C4", "Do2", "sndDo1"}}},
    {"PianoDo",
     {{"D3", "Re1", "sndReGrave"},          {"D#3/Eb3", "ReSos1", "ReSGrave"},  {"E3", "Mi1", "sndMiGrave"},
      {"F3", "Fa1", "sndFaGrave"},          {"F#3/Gb3", "FaSos1", "FaSGrave"},  {"G3", "Sol1", "sndSolGrave"},
      {"G#3/Ab3", "SolSos1", "SolSGrave"},  {"A3", "La1", "sndLaGrave"},        {"A#3/Bb3", "LaSos1", "LaSGrave"},
      {"B3", "Si1", "sndSiGrave"},          {"C4", "Do2", "sndDo1"},            {"C#4/Db4", "DoSos2", "DoS1"},
      {"D4", "Re2", "sndRe1"},              {"D#4/Eb4", "ReSos2", "Res1"},      {"E4", "Mi2", "sndMi1"},
      {"F4", "Fa2", "sndFa1"},              {"F#4/Gb4", "FaSos2", "FaS1"},      {"G4", "Sol2", "sndSol1"},
      {"G#4/Ab4", "SolSos2", "SolS1"},      {"A4", "La2", "sndLa1"}}},
};

bool black(const KeyCase& k) { return std::string(k.pitch).size() > 3; }

// A sharp stands on the step of the natural it raises, a flat on the step of the one it lowers.
std::string shown_pitch(const KeyCase& k, bool sharps) {
  const std::string p = k.pitch;
  if (!black(k)) return p;
  return sharps ? p.substr(0, 1) + p.substr(2, 1) : p.substr(4, 1) + p.substr(6, 1);
}

std::string spanish(char letter) {
  static const char* names[] = {"Do", "Re", "Mi", "Fa", "Sol", "La", "Si"};
  return names[std::string("CDEFGAB").find(letter)];
}

// The label a key draws: its note's name; on a black key the natural it raises or lowers.
std::string label(const KeyCase& k, bool sharps) { return spanish(shown_pitch(k, sharps)[0]); }

const velmo::piano::PianoKey& as_key(const rt::Instance* i) { return dynamic_cast<const velmo::piano::PianoKey&>(*i); }

TEST(PianoKeys, EveryKeySoundsItsNoteAndShowsItOnItsStepInSharpsAndInFlats) {
  for (const KeyboardCase& kb : kKeyboards) {
    for (bool sharps : {true, false}) {
      Piano p(kb.room);
      p.state().alteracion = sharps ? 1 : 0;
      const auto keys = p.keys();
      ASSERT_EQ(keys.size(), 20u);
      for (int i = 0; i < 20; ++i) {
        const KeyCase& k = kb.keys[i];
        SCOPED_TRACE(std::string(kb.room) + " " + k.pitch + (sharps ? " sharps" : " flats"));
        const auto& key = as_key(keys[i]);
        ASSERT_NE(key.row(), nullptr);
        EXPECT_STREQ(velmo::piano::note_flag_name(key.row()->note), k.flag);
        EXPECT_EQ(key.key_class().black, black(k));

        p.sounds();
        p.hold(keys[i]);
        auto started = p.sounds();
        ASSERT_EQ(started.size(), 1u) << "one key under the pointer";
        EXPECT_EQ(started[0].name, k.sound);
        EXPECT_EQ(started[0].priority, 100);
        EXPECT_FALSE(started[0].loop);

        const auto notes = p.notes();
        ASSERT_EQ(notes.size(), 1u);
        const std::string on = shown_pitch(k, sharps);
        EXPECT_EQ(p.pitch_of(*notes[0]), on);
        const bool ledger = on == piano_test::reading(kb.room).ledger;
        EXPECT_EQ(notes[0]->type_name(), ledger ? "objNotaPiano2" : "objNotaPiano1");
        const auto signs = p.signs();
        ASSERT_EQ(signs.size(), black(k) ? 1u : 0u);
        if (black(k)) {
          EXPECT_EQ(signs[0]->frame(), sharps ? 0 : 1) << "a sharp, or a flat";
          EXPECT_LT(signs[0]->x, notes[0]->x) << "the sign before its note";
          EXPECT_NEAR(signs[0]->y, notes[0]->y, 6) << "the sign beside its note";
        }
        // The label, at the key's label point.
        auto texts = p.canvas.texts(label(k, sharps));
        const double lx = black(k) ? key.x : key.x + (label(k, sharps) == "Sol" ? 10 : 20);
        const double ly = black(k) ? key.y + 20 : key.y + 150;
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const rt::DrawCall& t) {
          return t.x == lx && t.y == ly && t.state.font == (black(k) ? "fontMarcador2" : "fontMarcador") &&
                 t.state.colour == (black(k) ? rt::kWhite : rt::kBlack);
        })) << "label " << label(k, sharps);

        p.release_on(keys[i]);
        p.frames(1);
        EXPECT_TRUE(p.notes().empty());
        EXPECT_TRUE(p.signs().empty());
      }
    }
  }
}

TEST(PianoKeys, TheKeyboardRunsUpFromTheLeftWithEachBlackKeyBetweenItsWhiteNeighbours) {
  for (const KeyboardCase& kb : kKeyboards) {
    SCOPED_TRACE(kb.room);
    Piano p(kb.room);
    const auto keys = p.keys();
    ASSERT_EQ(keys.size(), 20u);
    for (int i = 0; i < 20; ++i) {
      if (!black(kb.keys[i])) continue;
      ASSERT_TRUE(i > 0 && i < 19);
      const rt::BBox b = keys[i]->box();
      EXPECT_GT(b.left, keys[i - 1]->x) << kb.keys[i].pitch;
      EXPECT_LT(b.right, keys[i + 1]->box().right) << kb.keys[i].pitch;
      EXPECT_LT(b.bottom, keys[i - 1]->y + 150) << "above the white keys' labels";
    }
  }
}

// The middle of the widest stretch of the key's upper part that no black key covers, at y + 60.
std::pair<double, double> beside_the_black_keys(Piano& p, const rt::Instance& white) {
  const rt::BBox b = white.box();
  const double y = white.y + 60;
  auto covered = [&](double x) {
    for (rt::Instance* k : p.game.instances("objPianoCen"))
      if (k->contains(x, y)) return true;
    return false;
  };
  double best_from = 0, best_len = -1, from = b.left;
  for (double x = b.left; x <= b.right + 1; ++x) {
    if (x <= b.right && !covered(x)) continue;
    if (x - from > best_len) best_len = x - from, best_from = from;
    from = x + 1;
  }
  return {best_from + best_len / 2, y};
}

// A child presses a white key anywhere it shows, the upper part beside the black keys included; a press
// on a black key sounds that key alone, and letting go of it leaves the white keys' notes up.
TEST(PianoKeys, AWhiteKeyTakesAPressOnItsUpperPartAndABlackKeyAloneTakesOneOnItself) {
  for (const KeyboardCase& kb : kKeyboards) {
    for (int i = 0; i < 20; ++i) {
      const KeyCase& k = kb.keys[i];
      SCOPED_TRACE(std::string(kb.room) + " " + k.pitch);
      Piano p(kb.room);
      const auto keys = p.keys();
      if (black(k)) {
        const int white = i - 1;
        p.hold(keys[white]);  // a white neighbour's note already up
        p.sounds();
        p.hold(keys[i]);
        auto started = p.sounds();
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].name, k.sound);
        p.release_on(keys[i]);
        p.frames(2);
        EXPECT_EQ(p.shown(), std::set<std::string>{kb.keys[white].pitch}) << "a black release takes black notes only";
        continue;
      }
      auto [x, y] = beside_the_black_keys(p, *keys[i]);
      p.sounds();
      p.game.queue_press(x, y);
      p.frames(2);
      auto started = p.sounds();
      ASSERT_EQ(started.size(), 1u) << "pressed at " << x << "," << y;
      EXPECT_EQ(started[0].name, k.sound);
      EXPECT_EQ(p.shown(), std::set<std::string>{k.pitch});
      p.game.queue_release(x, y);
      p.frames(1);
      EXPECT_TRUE(p.notes().empty()) << "let go at the same place";
    }
  }
}

// The notes each class takes off at a release.
struct ReleaseCase {
  const char* type;
  std::set<std::string> flags;
};
const ReleaseCase kReleases[] = {
    {"objPianoIz", {"Do1", "Do2", "Fa1", "Fa2", "Fa3", "Re1"}},
    {"objPianoCenBlanco", {"Re1", "Re2", "Sol1", "Sol2", "La1", "Sol3", "La3"}},
    {"objPianoDer", {"Mi1", "Mi2", "Si1", "Si3", "La2"}},
    {"objPianoCen",
     {"FaSos0", "SolSos0", "LaSos0", "DoSos1", "ReSos1", "FaSos1", "SolSos1", "LaSos1", "DoSos2", "ReSos2", "FaSos2",
      "SolSos2"}},
    {"objNotaFin", {"Sol2", "Do2"}},
};

// With every white key held (one note on each step), or every black key and the white keys on the steps
// that no black note takes, a release on each key in turn takes off its class's notes and no other.
TEST(PianoKeys, AReleaseTakesOffTheNotesOfItsWholeClassAndNoOther) {
  for (const KeyboardCase& kb : kKeyboards) {
    for (int i = 0; i < 20; ++i) {
      Piano p(kb.room);
      const auto keys = p.keys();
      const std::string type = keys[i]->type_name();
      SCOPED_TRACE(std::string(kb.room) + " release on " + kb.keys[i].pitch + " (" + type + ")");
      const bool blacks = black(kb.keys[i]);
      std::set<std::string> steps_taken;
      for (int k = 0; k < 20; ++k)
        if (black(kb.keys[k])) steps_taken.insert(shown_pitch(kb.keys[k], true));
      std::vector<int> pressed;
      for (int k = 0; k < 20; ++k) {
        const KeyCase& c = kb.keys[k];
        if (blacks ? black(c) || !steps_taken.count(c.pitch) : !black(c)) pressed.push_back(k);
      }
      std::set<std::string> held, left;  // pitches shown before and after the release
      const ReleaseCase& rc = *std::find_if(std::begin(kReleases), std::end(kReleases),
                                            [&](const ReleaseCase& r) { return type == r.type; });
      for (int k : pressed) {
        p.press_on(keys[k]);
        held.insert(shown_pitch(kb.keys[k], true));
        if (!rc.flags.count(kb.keys[k].flag)) left.insert(shown_pitch(kb.keys[k], true));
      }
      p.frames(2);
      ASSERT_EQ(p.shown(), held);

      p.release_on(keys[i]);
      p.frames(2);  // a note of another class is made again at the next step of its slot
      EXPECT_EQ(p.shown(), left);
    }
  }
}

}  // namespace
