// Game code asks the engine for the class it relies on (all_of, first_of, create_as, place), which casts
// once and reports a wrong class; a cast of its own would skip a miss silently.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(SourceWalk, GameCodeHoldsNoDynamicCast) {
  int files = 0;
  for (const char* folder : {"shell", "levels", "results", "worlds", "rhythm", "piano", "profile", "app"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(VELMO_SOURCE_DIR) + "/" + folder)) {
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(text.str().find("dynamic_cast"), std::string::npos) << entry.path().filename().string();
      ++files;
    }
  }
  EXPECT_GT(files, 50) << "the walk found the game's sources";
}

}  // namespace
