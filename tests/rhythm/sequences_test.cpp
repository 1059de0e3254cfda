// The eleven lesson timelines: what each holds, how it is timed, and what it creates when it plays.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "rhythm/sequences.h"
#include "shell/context.h"
#include "tests/rhythm/lesson_play.h"

namespace {

using velmo::rhythm::Moment;
using velmo::rhythm::Token;
using namespace rhythm_test;

struct LessonRow {
  int lesson, moments, bars, qn, qr, pairs, en, er, notes, rests;
};

// Each lesson's make-up, as its table row gives it.
constexpr LessonRow kLessonRows[] = {
    {1, 48, 7, 16, 0, 12, 0, 0, 40, 0},  {2, 48, 7, 16, 0, 12, 0, 0, 40, 0},  {3, 49, 8, 15, 9, 8, 0, 0, 31, 9},
    {4, 48, 7, 9, 7, 12, 0, 0, 33, 7},   {5, 47, 6, 7, 1, 11, 5, 5, 34, 6},   {6, 47, 6, 7, 1, 11, 5, 5, 34, 6},
    {7, 48, 7, 14, 2, 6, 3, 9, 29, 11},  {8, 47, 6, 7, 1, 8, 5, 11, 28, 12},  {9, 47, 6, 7, 1, 8, 6, 10, 29, 11},
    {10, 48, 7, 10, 6, 6, 3, 9, 25, 15}, {11, 47, 6, 6, 2, 7, 5, 13, 25, 15},
};

std::map<Token, int> tally(const std::vector<Moment>& moments) {
  std::map<Token, int> n;
  for (const Moment& m : moments) ++n[m.token];
  return n;
}

TEST(LessonSequences, EachLessonHoldsTheSymbolsOfItsRow) {
  for (const LessonRow& r : kLessonRows) {
    SCOPED_TRACE("lesson " + std::to_string(r.lesson));
    const std::vector<Moment> moments = velmo::rhythm::lesson_moments(r.lesson);
    std::map<Token, int> n = tally(moments);
    EXPECT_EQ(int(moments.size()), r.moments);
    EXPECT_EQ(n[Token::BarLine], r.bars);
    EXPECT_EQ(n[Token::QuarterNote], r.qn);
    EXPECT_EQ(n[Token::QuarterRest], r.qr);
    EXPECT_EQ(n[Token::PairFirst], r.pairs);
    EXPECT_EQ(n[Token::PairSecond], r.pairs);
    EXPECT_EQ(n[Token::Eighth], r.en);
    EXPECT_EQ(n[Token::EighthRest], r.er);
    EXPECT_EQ(n[Token::QuarterNote] + n[Token::PairFirst] + n[Token::PairSecond] + n[Token::Eighth], r.notes);
    EXPECT_EQ(n[Token::QuarterRest] + n[Token::EighthRest], r.rests);
    EXPECT_EQ(n[Token::End], 1);
    EXPECT_EQ(r.notes + r.rests, 40);
  }
  EXPECT_TRUE(velmo::rhythm::lesson_moments(0).empty());
  EXPECT_TRUE(velmo::rhythm::lesson_moments(12).empty());
}

// Bars of four beats closed by a bar line, pairs whole inside a bar, the end marker last and right after
// the last bar line; steps rising, the end marker a bar after the last downbeat.
TEST(LessonSequences, BarsPairsAndStepsKeepTheRulesOfTheLessons) {
  constexpr int kBeat = velmo::rhythm::kFramesPerBeat;
  for (const LessonRow& r : kLessonRows) {
    SCOPED_TRACE("lesson " + std::to_string(r.lesson));
    const std::vector<Moment> moments = velmo::rhythm::lesson_moments(r.lesson);
    ASSERT_FALSE(moments.empty());
    EXPECT_NE(moments.front().token, Token::BarLine);
    EXPECT_EQ(moments.back().token, Token::End);
    EXPECT_EQ(moments[moments.size() - 2].token, Token::BarLine);
    int eighths_in_bar = 0;
    for (std::size_t k = 0; k < moments.size(); ++k) {
      const Moment& m = moments[k];
      if (k > 0) {
        EXPECT_GT(m.step, moments[k - 1].step) << "moment " << k;
      }
      if (m.token == Token::PairFirst) {
        ASSERT_EQ(moments[k + 1].token, Token::PairSecond) << "moment " << k;
      }
      if (m.token == Token::PairSecond) {
        ASSERT_EQ(moments[k - 1].token, Token::PairFirst) << "moment " << k;
      }
      if (m.token == Token::BarLine) {
        EXPECT_EQ(eighths_in_bar, 8) << "bar closed at moment " << k;
        eighths_in_bar = 0;
      }
      eighths_in_bar += velmo::rhythm::row(m.token).eighths;
    }
    EXPECT_EQ(moments.back().step, r.bars * 4 * kBeat);
  }
}

struct BuildUpRow {
  int lesson;
  const char* present;  // the symbol kinds it holds
  const char* offbeat;  // the kinds that somewhere begin halfway through a beat (a pair's second eighth aside)
  bool eighth_on_beat, eighth_after_pair, eighths_as_rest_then_note;
};

// The order in which the lessons bring in their rhythms. It catches symbols swapped within a bar, which
// keep every count and every bar's length.
TEST(LessonSequences, TheLessonsBringInTheirRhythmsInOrder) {
  constexpr BuildUpRow kRows[] = {
      {1, "qn p1 p2", "", false, false, true},
      {2, "qn p1 p2", "", false, false, true},
      {3, "qn qr p1 p2", "", false, false, true},
      {4, "qn qr p1 p2", "", false, false, true},
      {5, "qn qr p1 p2 en er", "en", false, false, true},
      {6, "qn qr p1 p2 en er", "en", false, false, true},
      {7, "qn qr p1 p2 en er", "qn p1 en er", false, true, false},
      {8, "qn qr p1 p2 en er", "qn en er", false, false, false},
      {9, "qn qr p1 p2 en er", "qn en er", false, false, false},
      {10, "qn qr p1 p2 en er", "qn en er", true, false, false},
      {11, "qn qr p1 p2 en er", "qn qr p1 en er", false, false, false},
  };
  auto kinds = [](const std::string& text) {
    std::set<Token> out;
    std::istringstream words(text);
    for (std::string w; words >> w;)
      for (const auto& r : velmo::rhythm::token_rows())
        if (r.text == w) out.insert(r.token);
    return out;
  };
  std::set<std::string_view> texts;
  for (const BuildUpRow& r : kRows) {
    SCOPED_TRACE("lesson " + std::to_string(r.lesson));
    const std::vector<Moment> m = velmo::rhythm::lesson_moments(r.lesson);
    std::set<Token> present, offbeat;
    bool eighth_on_beat = false, eighth_after_pair = false, rest_then_note = true;
    int eighths = 0;
    for (std::size_t k = 0; k < m.size(); ++k) {
      const Token t = m[k].token;
      const bool on_beat = eighths % 2 == 0;
      if (velmo::rhythm::row(t).eighths > 0) present.insert(t);
      if (velmo::rhythm::row(t).eighths > 0 && !on_beat && t != Token::PairSecond) offbeat.insert(t);
      if (t == Token::Eighth) {
        eighth_on_beat |= on_beat;
        eighth_after_pair |= m[k - 1].token == Token::PairSecond;
        rest_then_note &= m[k - 1].token == Token::EighthRest;
      }
      if (t == Token::EighthRest) rest_then_note &= on_beat && m[k + 1].token == Token::Eighth;
      eighths += velmo::rhythm::row(t).eighths;
    }
    EXPECT_EQ(present, kinds(r.present));
    EXPECT_EQ(offbeat, kinds(r.offbeat));
    EXPECT_EQ(eighth_on_beat, r.eighth_on_beat);
    EXPECT_EQ(eighth_after_pair, r.eighth_after_pair);
    EXPECT_EQ(rest_then_note, r.eighths_as_rest_then_note);
    EXPECT_TRUE(texts.insert(velmo::rhythm::lesson_text(r.lesson)).second) << "the same as an earlier lesson";
  }
}

// Two plays of the same lesson create the same objects in the same order, as many of each as its row
// gives, and nothing once the end marker is out.
TEST(LessonSequences, APlayedLessonCreatesItsRowAndNothingAfterTheEndMarker) {
  for (int lesson : {3, 11}) {
    SCOPED_TRACE("lesson " + std::to_string(lesson));
    const LessonRow& r = kLessonRows[lesson - 1];
    std::vector<std::vector<std::string>> orders;
    for (int attempt = 0; attempt < 2; ++attempt) {
      const std::string room = "Ritmica" + std::to_string(lesson);
      test::GameFixture f(room);
      Census census;
      std::map<long, std::string> created;  // by instance id, so in creation order
      while (f.game.room_name() == room && f.game.frame_count() < 5000) {
        f.frames(1);
        census.look(f.game);
        for (rt::Instance* i : f.game.all_instances())
          if (i->xstart == velmo::rhythm::layout::kSpawnX && i->ystart == velmo::rhythm::layout::kSpawnY)
            created[i->id()] = i->type_name();
      }
      EXPECT_EQ(f.game.room_name(), "roomResultadoRitmica");
      std::vector<std::string> order;
      for (const auto& [id, type] : created) order.push_back(type);
      ASSERT_FALSE(order.empty());
      EXPECT_EQ(order.back(), "objFinRitmica");
      EXPECT_EQ(census.count("objNegra"), r.qn);
      EXPECT_EQ(census.count("objSilencioNegra"), r.qr);
      EXPECT_EQ(census.count("objCorchea1"), r.pairs);
      EXPECT_EQ(census.count("objCorchea2"), r.pairs);
      EXPECT_EQ(census.count("objCorchea"), r.en);
      EXPECT_EQ(census.count("objSilencioCorchea"), r.er);
      EXPECT_EQ(census.count("objLineacompas"), r.bars);
      EXPECT_EQ(census.count("objFinRitmica"), 1);
      EXPECT_EQ(int(order.size()), r.moments);
      orders.push_back(order);
    }
    EXPECT_EQ(orders[0], orders[1]);
  }
}

// The pause stops the timeline with the symbols: the moment after it comes as much later as the pause
// lasted, and the symbols keep their spacing.
TEST(LessonSequences, APauseBetweenTwoMomentsDelaysTheNextByItsLength) {
  constexpr int kPause = 100;
  const int second_step = velmo::rhythm::lesson_moments(1)[1].step;
  long seen_at[2] = {};
  double spacing[2] = {};
  for (int paused = 0; paused < 2; ++paused) {
    test::GameFixture f("Ritmica1");
    f.frames(1);
    ASSERT_EQ(f.game.count("objCorchea1"), 1);
    const long start = f.game.frame_count();
    f.frames(10);
    if (paused) {
      f.game.deactivate_all_except(nullptr);
      f.frames(kPause);
      f.game.activate_all();
    }
    ASSERT_TRUE(run_until(f, [&] { return f.game.count("objCorchea2") == 1; }));
    seen_at[paused] = f.game.frame_count() - start;
    spacing[paused] = f.nth("objCorchea2")->x - f.nth("objCorchea1")->x;
  }
  EXPECT_EQ(seen_at[0], second_step);
  EXPECT_EQ(seen_at[1], second_step + kPause);
  EXPECT_EQ(spacing[1], spacing[0]);
  EXPECT_EQ(spacing[0], second_step * velmo::rhythm::layout::kSpeed);
}

}  // namespace
