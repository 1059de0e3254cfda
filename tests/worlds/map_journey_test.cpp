// The world map through the real program and its control interface, as a script plays it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

// Runs the program headless on the script and returns its answers, one a line.
std::vector<std::string> run(const std::string& script) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("velmo-map-journey-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  const std::string command = "printf '" + script + "' | " + VELMO_BINARY + " --headless --mute --control --data-dir " +
                              data.string() + " 2>/dev/null";
  std::vector<std::string> lines;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return lines;
  std::string line;
  for (int c; (c = std::fgetc(out)) != EOF;) {
    if (c != '\n') {
      line += char(c);
      continue;
    }
    lines.push_back(line);
    line.clear();
  }
  pclose(out);
  std::filesystem::remove_all(data);
  return lines;
}

// From the mode choice to the treble world, a node to its level, and back to the page with a new score:
// the node's stars follow it.
TEST(MapJourney, TheProgramLeadsFromTheModeChoiceThroughANodeAndShowsItsStars) {
  const std::vector<std::string> lines = run(
      "goto Seleccion\\nframes 12\\ntap objCargarSol\\nframes 12\\ntap objMundos 17\\nget nivel\\n"
      "set sol12 58\\ngoto MundosSol\\nframes 5\\ninstances objEstrellaMiniAc\\nquit\\n");
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_NE(lines[2].find("\"room\": \"MundosSol\""), std::string::npos) << lines[2];
  EXPECT_NE(lines[4].find("\"room\": \"Level12\""), std::string::npos) << lines[4];  // node 12 is made 18th
  EXPECT_EQ(lines[5], "{\"nivel\": 12}");
  const std::string& stars = lines[9];
  const std::regex lit("\"type\": \"objEstrellaMiniAc\"");
  EXPECT_EQ(std::distance(std::sregex_iterator(stars.begin(), stars.end(), lit), std::sregex_iterator()), 2) << stars;
}

}  // namespace
