// Counters as every screen writes them: rounded, in plain digits, the same below and above 2^53.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "shell/draw.h"

namespace {

TEST(WholeNumber, RoundsAndWritesPlainDigitsAtAnySize) {
  const std::pair<double, std::string> cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {-0.4, "0"},
      {0.5, "1"},
      {-2.5, "-3"},
      {59.49, "59"},
      {9007199254740991.0, "9007199254740991"},    // 2^53 - 1
      {9007199254740992.0, "9007199254740992"},    // 2^53
      {-9007199254740994.0, "-9007199254740994"},  // past 2^53, every other whole number
      {1e20, "100000000000000000000"},
      {-1e20, "-100000000000000000000"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(velmo::whole_number(value), text) << value;
  EXPECT_EQ(velmo::whole_number(1.7976931348623157e308).size(), 309u);
}

}  // namespace
