// Seeded random play through the control interface: every line gets one JSON object back, and the game
// neither crashes nor piles up instances, whatever is pressed, set or asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "runtime/control.h"
#include "tests/faults/run_velmo.h"
#include "tests/harness.h"

namespace {

constexpr std::size_t kMostInstances = 2000;  // a level room holds about 60

const char* const kGlobals[] = {"marcador", "contador", "nivel",  "nivelF", "nivelC", "nivelR", "scoretotal",
                                "ganar",    "correcto", "swich",  "sol1",   "sol113", "Fa12",   "do57",
                                "rit11",    "Nombre",   "cara",   "control", "alteracion", "B1", "nope"};

// Draws one control line at a time. It reads the live game for room and type names, so lines can
// hit things that exist right now, and mixes in fixed names, extreme numbers and raw bytes.
class RandomPlayer {
 public:
  RandomPlayer(rt::Game& game, std::uint32_t seed) : game_(game), rng_(seed) {}

  std::string next() {
    // Of 20 equal draws, 6 advance the game by 1 to 300 frames and 5 touch an instance, so play
    // keeps moving between the rarer queries, jumps and noise. Only 19 reaches the default.
    switch (pick(20)) {
      case 0: case 1: case 2: case 3: case 4: case 5: return "frames " + std::to_string(1 + pick(300));
      case 6: case 7: case 8: case 9: case 10: return tap_something();
      case 11: return (pick(2) ? "press-at " : "release-at ") + coordinate() + " " + coordinate();
      case 12: return "goto " + game_.rooms()[pick(game_.rooms().size())].name;
      case 13: return set_something();
      case 14: return std::string("get ") + kGlobals[pick(std::size(kGlobals))];
      case 15: return pick(2) ? "instances" : "sounds";
      case 16: return pick(2) ? "room" : "instances " + a_type();
      case 17: return noise();
      case 18: return "goto Level" + std::to_string(1 + pick(113));
      default: return "tap " + a_type() + " " + std::to_string(pick(4));
    }
  }

 private:
  // Gives 0 to n - 1. n must not be 0, or the subtraction wraps to the largest size_t.
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  std::string a_type() {
    auto all = game_.all_instances();
    // The empty check comes first because pick(0) has no valid answer.
    if (all.empty() || pick(10) == 0) return "objNadie";
    return all[pick(all.size())]->type_name();
  }

  // Three in four are whole taps, one in eight a lone press and one in eight a lone release, so
  // unpaired input occurs too.
  std::string tap_something() { return (pick(4) ? "tap " : pick(2) ? "press " : "release ") + a_type(); }

  std::string coordinate() {
    static const char* odd[] = {"-1e9", "1e300", "0", "1023.999", "-0", "512.5"};
    // Four in five are whole numbers from -40 to 1059. The cast comes before the subtraction
    // because pick is unsigned: 10 - 40 would wrap instead of giving -30.
    return pick(5) ? std::to_string(int(pick(1100)) - 40) : odd[pick(std::size(odd))];
  }

  std::string set_something() {
    static const char* values[] = {"0",   "1",   "-1",  "40",         "41",      "1e300",      "-1e300", "113",
                                   "114", "0.5", "\"\"", "\"Ñandú\"", "[\"A\"]", "[\"a\", \"\"]", "hola",   "[1]"};
    return std::string("set ") + kGlobals[pick(std::size(kGlobals))] + " " + values[pick(std::size(values))];
  }

  std::string noise() {
    switch (pick(4)) {
      case 0: return "";
      case 1: return std::string(rt::Control::kMaxLineBytes + 1 + pick(10), 'x');
      case 2: return "frames " + std::to_string(rt::Control::kMaxFrames + 1 + long(pick(1000)));
      default: {
        std::string s(1 + pick(40), '\0');
        for (char& c : s) c = char(pick(256));
        // Newlines go so that the bytes stay one line; the result can end up empty.
        s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
        return s;
      }
    }
  }

  rt::Game& game_;
  std::mt19937 rng_;
};

TEST(RandomPlay, EveryLineIsAnsweredAndInstancesStayBounded) {
  const long target = faults::scaled(100000, 1000000);
  for (std::uint32_t seed : {1u, 2u}) {
    test::GameFixture f({}, seed);
    rt::Control control(f.game);
    RandomPlayer player(f.game, seed);
    std::set<std::string> rooms_seen;
    long lines = 0, errors = 0;
    std::size_t most = 0;
    // Each seed plays half the target, 50000 frames in the normal run. Frames are counted rather
    // than lines, and the last line can overshoot.
    while (f.game.frame_count() < target / 2) {
      const std::string line = player.next();
      const std::string answer = control.handle(line);
      // With exceptions off, bad JSON gives a discarded value, which is not an object, so the next
      // assertion reports it with its line.
      const auto json = nlohmann::json::parse(answer, nullptr, false);
      ASSERT_TRUE(json.is_object()) << line.substr(0, 80) << " -> " << answer;
      errors += json.contains("error");
      ++lines;
      most = std::max(most, f.game.all_instances().size());
      ASSERT_LE(most, kMostInstances) << "after " << line << " in " << f.game.room_name();
      rooms_seen.insert(f.game.room_name());
      ASSERT_FALSE(control.quit());
    }
    EXPECT_GT(rooms_seen.size(), 20u);  // the play went around the game, not stuck in one room
    std::printf("[ play     ] seed %u: %ld frames, %ld lines (%ld errors), %zu rooms, at most %zu instances\n", seed,
                long(f.game.frame_count()), lines, errors, rooms_seen.size(), most);
  }
}

}  // namespace
