// Two runs of the real program over one data folder: a level played to its end and left by "Niveles",
// then "CARGAR" in the next run brings the scores back from the file on disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/storage.h"
#include "tests/program.h"

namespace {

namespace fs = std::filesystem;

using test::run_program;

TEST(Journey, ALevelEndsOnItsResultsAndCargarInTheNextRunBringsItBack) {
  char pattern[] = "/tmp/velmo-journey-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path data = pattern;

  // The attempt's last note comes with 37 points: the level ends on its next presentation.
  const std::string first = run_program(data,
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

  const std::string second = run_program(data, "frames 12\ntap objCargar\nroom\nget scoretotal\nget sol1\nget sol2\nquit\n");
  EXPECT_NE(second.find("\"room\": \"Seleccion\""), std::string::npos) << second;
  EXPECT_NE(second.find("{\"scoretotal\": 37}"), std::string::npos) << second;
  EXPECT_NE(second.find("{\"sol1\": 37}"), std::string::npos) << second;
  EXPECT_NE(second.find("{\"sol2\": 0}"), std::string::npos) << second;
  fs::remove_all(data);
}

}  // namespace
