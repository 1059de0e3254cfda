// What the eighths look like on their way, read from the draw calls of every frame: each one reads as an
// eighth at every moment, flagged alone or beamed to its partner, and no beam reaches past the stems it joins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "rhythm/sequences.h"
#include "tests/rhythm/lesson_play.h"

namespace {

using namespace rhythm_test;

constexpr double kSlack = 0.5;

bool is_eighth(const rt::Instance& i) {
  const std::string& t = i.type_name();
  return t == "objCorchea" || t == "objCorchea1" || t == "objCorchea2";
}

// The black rectangles of a frame: a stem is tall and thin, a beam piece is wide and low.
struct Strokes {
  std::vector<rt::DrawCall> stems, beams, flags;
};

Strokes strokes(const rt::RecordingCanvas& canvas) {
  Strokes s;
  for (const rt::DrawCall& d : canvas.last_frame()) {
    if (d.kind == rt::DrawCall::Sprite && d.what == "sprBanderaCorchea") s.flags.push_back(d);
    if (d.kind != rt::DrawCall::Rect || d.state.colour != rt::kBlack || d.outline) continue;
    const double w = d.x2 - d.x, h = d.y2 - d.y;
    if (w < 6 && h > 30) s.stems.push_back(d);
    if (h < 20 && w > 6) s.beams.push_back(d);
  }
  return s;
}

// The stem a note drew: the nearest one to the right of its head's origin, ending just above it.
const rt::DrawCall* stem_of(const rt::Instance& note, const Strokes& s) {
  const rt::DrawCall* best = nullptr;
  for (const rt::DrawCall& d : s.stems)
    if (d.x >= note.x - kSlack && d.x <= note.x + 30 && std::abs(d.y2 - note.y) < 5 &&
        (!best || d.x < best->x))
      best = &d;
  return best;
}

// One beam: the pieces drawn at one height that touch or overlap, joined.
struct Beam {
  double x, x2, y;
};

std::vector<Beam> joined(std::vector<rt::DrawCall> pieces) {
  std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  std::vector<Beam> beams;
  for (const rt::DrawCall& p : pieces) {
    if (!beams.empty() && beams.back().y == p.y && p.x <= beams.back().x2 + 1)
      beams.back().x2 = std::max(beams.back().x2, p.x2);
    else
      beams.push_back({p.x, p.x2, p.y});
  }
  return beams;
}

struct Looks {
  int flagged_pair_eighths = 0, beamed_frames = 0, flagged_on_zone = 0, beamed_on_zone = 0;
};

// Checks one frame: every eighth carries a flag at its stem's top or stands under a beam, never both;
// every beam runs exactly from one eighth's stem to another's, so it always joins two notes.
void check_frame(const test::Headless& f, Looks& looks) {
  const Strokes s = strokes(f.canvas);
  const std::vector<Beam> beams = joined(s.beams);
  std::vector<const rt::DrawCall*> eighth_stems;
  HitZone* z = zone(f.game);
  for (rt::Instance* i : f.game.instances()) {
    if (!is_eighth(*i)) continue;
    const rt::DrawCall* stem = stem_of(*i, s);
    ASSERT_NE(stem, nullptr) << i->type_name() << " at x " << i->x;
    eighth_stems.push_back(stem);
    const bool flag = std::any_of(s.flags.begin(), s.flags.end(), [&](const rt::DrawCall& d) {
      return std::abs(d.x - stem->x) <= kSlack && std::abs(d.y - stem->y) <= kSlack;
    });
    const bool beam = std::any_of(beams.begin(), beams.end(), [&](const Beam& b) {
      return b.y == stem->y && b.x <= stem->x + kSlack && b.x2 >= stem->x2 - kSlack;
    });
    EXPECT_NE(flag, beam) << i->type_name() << " at x " << i->x << (flag ? ": a flag and a beam" : ": neither");
    const bool over_zone = z && z->overlapping(i->type_name()) == i;
    if (flag && i->type_name() != "objCorchea") looks.flagged_pair_eighths += 1;
    looks.flagged_on_zone += flag && over_zone;
    looks.beamed_on_zone += beam && over_zone;
  }
  for (const Beam& b : beams) {
    const bool starts_at_stem = std::any_of(eighth_stems.begin(), eighth_stems.end(), [&](auto* st) {
      return std::abs(st->x - b.x) <= kSlack && st->y == b.y;
    });
    const bool ends_at_stem = std::any_of(eighth_stems.begin(), eighth_stems.end(), [&](auto* st) {
      return std::abs(st->x2 - b.x2) <= kSlack && st->y == b.y;
    });
    EXPECT_TRUE(starts_at_stem && ends_at_stem) << "a beam from x " << b.x << " to " << b.x2 << " joins no pair";
  }
  looks.beamed_frames += !beams.empty();
}

// Lesson 1 played untouched, frame by frame from the first moment to the results screen: its 24 beamed
// eighths read as eighths before their partners come, as pairs together, and alone over the hit zone once
// the first of the pair has gone.
TEST(EighthsLook, EveryEighthOfALessonReadsAsAnEighthInEveryFrame) {
  test::GameFixture f("Ritmica1");
  Looks looks;
  int frames = 0;
  for (; frames < 20000 && f.game.room_name() == "Ritmica1"; ++frames) {
    f.frames(1);
    check_frame(f, looks);
    if (HasFailure()) break;
  }
  EXPECT_EQ(f.game.room_name(), "roomResultadoRitmica");
  EXPECT_GT(looks.beamed_frames, 0);
  EXPECT_GT(looks.flagged_pair_eighths, 0) << "a first eighth before its partner comes";
  EXPECT_GT(looks.flagged_on_zone, 0) << "a second eighth over the hit zone after the first has gone";
  std::printf("lesson 1: %d frames; eighths over the hit zone: %d frames flagged, %d beamed\n", frames,
              looks.flagged_on_zone, looks.beamed_on_zone);
}

// Each eighth made by hand: a lone first or second eighth carries a flag, a pair half a beat apart shares
// one beam, and one whose partner stands elsewhere stays flagged.
TEST(EighthsLook, APairIsBeamedOnlyWhileBothStandHalfABeatApart) {
  const double gap = velmo::rhythm::kFramesPerEighth * velmo::rhythm::layout::kSpeed;
  const struct {
    const char* first;
    const char* second;
    double apart;
    bool beamed;
  } cases[] = {
      {"objCorchea1", nullptr, 0, false},        {"objCorchea2", nullptr, 0, false},
      {"objCorchea1", "objCorchea2", gap, true}, {"objCorchea1", "objCorchea2", gap + 6, false},
      {"objCorchea2", "objCorchea1", gap, false},  // the wrong way round: each partner on the other side
      {"objCorchea", "objCorchea", gap, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + (c.second ? c.second : "nothing") + " " +
                 std::to_string(c.apart) + " px behind");
    Bench b;
    rt::Instance* first = b.spawn(c.first);
    if (c.second) b.spawn(c.second)->x += c.apart;
    ASSERT_NE(first, nullptr);
    b.frames(1);
    Looks looks;
    check_frame(b, looks);
    EXPECT_EQ(joined(strokes(b.canvas).beams).size(), c.beamed ? 1u : 0u);
  }
}

}  // namespace
