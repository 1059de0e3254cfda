// Two runs of the real program over one data folder: a level played to its end and left by "Niveles",
// then "CARGAR" in the next run brings the scores back from the file on disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/storage.h"

namespace {

namespace fs = std::filesystem;

// Runs the program headless under --control with the commands; returns what it answered.
std::string run(const fs::path& data, const std::string& commands) {
  const fs::path script = data / "commands.txt";
  std::ofstream(script) << commands;
  const std::string cmd = std::string(VELMO_BINARY) + " --headless --mute --control --data-dir '" + data.string() +
                          "' < '" + script.string() + "' 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  fs::remove(script);
  return out;
}

TEST(Journey, ALevelEndsOnItsResultsAndCargarInTheNextRunBringsItBack) {
  char pattern[] = "/tmp/velmo-journey-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path data = pattern;

  // The attempt's last note comes with 37 points: the level ends on its next presentation.
  const std::string first = run(data,
                                "goto Level1\nframes 5\nset contador 40\nset marcador 37\nframes 300\nroom\n"
                                "tap objLevelSol\nroom\nquit\n");
  EXPECT_NE(first.find("\"room\": \"roomResultado\""), std::string::npos) << first;
  EXPECT_NE(first.find("\"room\": \"MundosSol\""), std::string::npos) << first;

  std::ifstream in(data / "estadisticas.ini");
  std::stringstream text;
  text << in.rdbuf();
  rt::IniDocument doc = rt::IniDocument::parse(text.str());
  EXPECT_EQ(doc.read_real("dato1", "Score", -1), 37);
  EXPECT_EQ(doc.read_real("dato3", "sol1", -1), 37);
  EXPECT_EQ(doc.read_real("dato3", "sol113", -1), 0);

  const std::string second = run(data, "frames 12\ntap objCargar\nroom\nget scoretotal\nget sol1\nget sol2\nquit\n");
  EXPECT_NE(second.find("\"room\": \"Seleccion\""), std::string::npos) << second;
  EXPECT_NE(second.find("{\"scoretotal\": 37}"), std::string::npos) << second;
  EXPECT_NE(second.find("{\"sol1\": 37}"), std::string::npos) << second;
  EXPECT_NE(second.find("{\"sol2\": 0}"), std::string::npos) << second;
  fs::remove_all(data);
}

}  // namespace
