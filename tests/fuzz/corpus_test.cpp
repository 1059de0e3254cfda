// The fuzz target's seed corpus, kept in the tree, run as an ordinary test on every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/ini_round_trip.h"

namespace {

namespace fs = std::filesystem;

const std::string kCorpus = std::string(VELMO_SOURCE_DIR) + "/tests/fuzz/corpus";

TEST(IniFuzzCorpus, EverySeedRoundTrips) {
  int seeds = 0;
  for (const auto& e : fs::directory_iterator(kCorpus)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(fuzz::ini_round_trip_fault(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
        << e.path().filename();
    ++seeds;
  }
  EXPECT_GT(seeds, 0) << "no seeds in " << kCorpus;
}

}  // namespace
