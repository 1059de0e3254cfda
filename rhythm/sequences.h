#pragma once
// The eleven lesson timelines tlRitmica1..tlRitmica11: which object each moment creates, and when.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/game.h"

namespace velmo::rhythm {

// The lessons' tempo: one beat (a quarter note) a second at the rooms' 60 frames a second, slow enough
// for a child to tap along. Everything else of the timing follows from it.
constexpr int kFramesPerBeat = 60;
constexpr int kFramesPerEighth = kFramesPerBeat / 2;
// A bar line comes a quarter of a beat before the bar it opens, so it stands between two bars.
constexpr int kBarLineLead = kFramesPerBeat / 4;

enum class Token { QuarterNote, QuarterRest, PairFirst, PairSecond, Eighth, EighthRest, BarLine, End };

struct TokenRow {
  std::string_view text;  // as the lesson lists write it
  Token token;
  const char* type;  // the object the moment creates
  int eighths;       // how long it lasts, in eighth notes; 0 for bar lines and the end
  bool rest;
};
const std::array<TokenRow, 8>& token_rows();
const TokenRow& row(Token t);

struct Moment {
  int step;  // the timeline frame at which it fires
  Token token;
};

// Lesson 1..11 as written: one token per moment, "|" closing each bar, "END" last.
std::string_view lesson_text(int lesson);
// The moments of a lesson, each at its step; empty for a number outside 1..11.
std::vector<Moment> lesson_moments(int lesson);
// "tlRitmica1".."tlRitmica11".
std::string timeline_name(int lesson);

// Adds the eleven timelines to the game; each moment creates its object at the spawn point.
void add_lesson_timelines(rt::Game& game);

}  // namespace velmo::rhythm
