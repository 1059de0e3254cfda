/*
 * Turns the written lessons into timelines. Each text is split into words, each word is looked up
 * in the token table, and a running count of eighths gives the frame at which its object appears.
 * The timelines then create those objects at the spawn point while a lesson controller runs them.
 * To change a rhythm, edit its text; the steps follow from it.
 */
#include "rhythm/sequences.h"

#include <algorithm>

#include "rhythm/layout.h"
#include "shell/state.h"

namespace velmo::rhythm {

namespace {

// Rows must stay in the order of the Token enum, because row() uses the enum value as the index.
constexpr std::array<TokenRow, 8> kTokens = {{
    {"qn", Token::QuarterNote, "objNegra", 2, false},
    {"qr", Token::QuarterRest, "objSilencioNegra", 2, true},
    {"p1", Token::PairFirst, "objCorchea1", 1, false},
    {"p2", Token::PairSecond, "objCorchea2", 1, false},
    {"en", Token::Eighth, "objCorchea", 1, false},
    {"er", Token::EighthRest, "objSilencioCorchea", 1, true},
    {"|", Token::BarLine, "objLineacompas", 0, false},
    {"END", Token::End, "objFinRitmica", 0, false},
}};

// qn quarter note, qr quarter rest, p1 p2 a beamed eighth pair, en single eighth, er eighth rest.
constexpr std::array<std::string_view, kLessons> kLessonTexts = {
    "p1 p2 p1 p2 qn qn | p1 p2 p1 p2 p1 p2 qn | qn qn p1 p2 qn | p1 p2 qn qn p1 p2 | qn p1 p2 qn p1 p2 | "
    "p1 p2 qn p1 p2 qn | qn qn qn qn | END",
    "p1 p2 qn p1 p2 p1 p2 | qn qn p1 p2 qn | p1 p2 qn p1 p2 qn | qn qn qn p1 p2 | p1 p2 p1 p2 p1 p2 qn | "
    "qn p1 p2 qn qn | qn p1 p2 qn qn | END",
    "qn qn qr qn | p1 p2 qr p1 p2 qn | p1 p2 qn qr p1 p2 | qn p1 p2 qr qn | qn p1 p2 qn qr | qr qn qr qn | "
    "p1 p2 qn p1 p2 qn | qr qn qn qr | END",
    "qr p1 p2 qn qr | p1 p2 qr p1 p2 qr | qn qn p1 p2 qr | qn p1 p2 qr qn | qr qn p1 p2 p1 p2 | "
    "qn p1 p2 p1 p2 p1 p2 | qn p1 p2 p1 p2 qn | END",
    "er en qr qn p1 p2 | p1 p2 p1 p2 er en qn | p1 p2 er en p1 p2 p1 p2 | qn p1 p2 er en p1 p2 | "
    "qn er en p1 p2 p1 p2 | p1 p2 qn qn qn | END",
    "er en p1 p2 qr qn | er en qn p1 p2 p1 p2 | p1 p2 er en qn qn | qn er en p1 p2 qn | "
    "p1 p2 p1 p2 er en qn | p1 p2 p1 p2 p1 p2 p1 p2 | END",
    "er qn p1 p2 er qn | p1 p2 er en qn er en | qn er qn er qn | p1 p2 er qn p1 p2 en | er qn er qn qn | "
    "p1 p2 qn p1 p2 qn | qn qr qn qr | END",
    "p1 p2 qr er qn er | er qn er qn er en | p1 p2 er en p1 p2 qn | p1 p2 er en p1 p2 qn | "
    "p1 p2 er qn er qn | p1 p2 er en p1 p2 er en | END",
    "p1 p2 p1 p2 p1 p2 p1 p2 | er qn er qn er en | qn er qn er qn | p1 p2 er en qn p1 p2 | "
    "er en er en er en qn | p1 p2 qr p1 p2 er en | END",
    "p1 p2 qn p1 p2 qn | qr er qn er qn | p1 p2 er en er er p1 p2 | qr qr er en qn | qr er qn er en er | "
    "p1 p2 p1 p2 qn qn | qr qn qr qn | END",
    "er er er qn er qn | p1 p2 p1 p2 p1 p2 er en | er en er en er en qn | er qn qr er qn | "
    "p1 p2 qr qn er en | p1 p2 er p1 p2 er p1 p2 | END",
};

const TokenRow* find_token(std::string_view text) {
  for (const TokenRow& r : kTokens)
    if (r.text == text) return &r;
  return nullptr;
}

// The returned views point into the given text and own nothing, so the text must outlive them.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    // After the last word find gives npos, which min turns into the text's size, so the loop ends
    // there. Repeated spaces are skipped by the search for the start.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    out.push_back(text.substr(start, end - start));
    at = end;
  }
  return out;
}

// A symbol fires on its beat; a bar line just before the bar that follows it; the end marker where the
// next bar would begin, so it travels a whole eighth or more behind the last symbol.
int step_of(const TokenRow& r, int eighths_before) {
  // A full bar holds 8 eighths, so the second bar begins at 8 * 30 = 240 and the bar line before
  // it fires at 240 - 15 = 225. At 3 px a frame it travels 45 px ahead of that bar's first symbol.
  const int at = eighths_before * kFramesPerEighth;
  return r.token == Token::BarLine ? at - kBarLineLead : at;
}

}  // namespace

const std::array<TokenRow, 8>& token_rows() { return kTokens; }

const TokenRow& row(Token t) { return kTokens[int(t)]; }

std::string_view lesson_text(int lesson) {
  // Any other number gives an empty text, and so a lesson without moments.
  return lesson >= 1 && lesson <= kLessons ? kLessonTexts[lesson - 1] : std::string_view{};
}

std::vector<Moment> lesson_moments(int lesson) {
  std::vector<Moment> moments;
  int eighths = 0;
  for (std::string_view w : words(lesson_text(lesson))) {
    const TokenRow* r = find_token(w);
    // An unknown word takes no time either, so everything after it would come earlier.
    if (!r) continue;
    moments.push_back({step_of(*r, eighths), r->token});
    // Added after the moment is stored, so a symbol's own length delays only what follows: "qn qn
    // qr qn |" gives 0, 60, 120, 180 and 225.
    eighths += r->eighths;
  }
  return moments;
}

std::string timeline_name(int lesson) { return "tlRitmica" + std::to_string(lesson); }

void add_lesson_timelines(rt::Game& game) {
  for (int lesson = 1; lesson <= kLessons; ++lesson) {
    rt::Timeline tl;
    tl.name = timeline_name(lesson);
    for (const Moment& m : lesson_moments(lesson)) {
      const char* type = row(m.token).type;
      // Assigning by step leaves room for one action a frame; a second at the same step would
      // replace the first. The lessons avoid this: symbols lie at least 30 frames apart, and a bar
      // line fires 15 before the next symbol or end marker. The pointer is captured by value
      // because the loop variable is gone when the moment fires.
      tl.moments[m.step] = [type](rt::Instance& owner) { owner.game().create(type, layout::kSpawnX, layout::kSpawnY); };
    }
    game.add_timeline(std::move(tl));
  }
}

}  // namespace velmo::rhythm
