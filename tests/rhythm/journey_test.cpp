// Lesson 1 in the real program, from its node on the rhythm world: "Tap" pressed as each note reaches the
// hit zone, the results screen, and the lesson's score in the save file when "Niveles" leads back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rhythm/layout.h"
#include "rhythm/sequences.h"
#include "runtime/storage.h"
#include "tests/program.h"

namespace {

namespace fs = std::filesystem;
namespace L = velmo::rhythm::layout;

// The commands of a child who taps each note of the lesson as it arrives at the hit zone.
std::string tap_along(int lesson) {
  // Frames from a moment's step to the frame in which a press on its note is judged at its arrival.
  const int arrival = int(std::lround((L::kSpawnX - L::kHitZoneX) / L::kSpeed)) + 1;
  std::ostringstream cmds;
  // The node's press enters the room; the release frame is the lesson's first.
  cmds << "goto MundoRitmica\nframes 12\ntap objMundos " << lesson - 1 << "\nroom\n";
  int frame = 1;  // frames run in the room
  for (const velmo::rhythm::Moment& m : velmo::rhythm::lesson_moments(lesson)) {
    const auto& row = velmo::rhythm::row(m.token);
    if (row.rest || row.eighths == 0) continue;
    const int press_at = m.step + arrival;  // the tap's press is judged in the frame after those run
    cmds << "frames " << press_at - frame << "\ntap objTap\n";
    frame = press_at + 2;
  }
  cmds << "frames 600\nroom\nget marcador\nget rit" << lesson << "\ntap objLevelRit\nroom\nquit\n";
  return cmds.str();
}

TEST(RhythmJourney, LessonOneTappedAlongEndsOnItsResultsWithFortyPointsKept) {
  char pattern[] = "/tmp/velmo-rhythm-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path data = pattern;
  const std::string out = test::run_program(data, tap_along(1));
  EXPECT_NE(out.find("\"room\": \"Ritmica1\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"room\": \"roomResultadoRitmica\""), std::string::npos) << out;
  EXPECT_NE(out.find("{\"marcador\": 40}"), std::string::npos) << out;
  EXPECT_NE(out.find("{\"rit1\": 40}"), std::string::npos) << out;
  EXPECT_NE(out.find("\"room\": \"MundoRitmica\""), std::string::npos) << out;

  std::ifstream in(data / "estadisticas.ini");
  std::stringstream text;
  text << in.rdbuf();
  rt::IniDocument doc = rt::IniDocument::parse(text.str());
  EXPECT_EQ(doc.read_real("dato1", "nivelR", -1), 1);
  EXPECT_EQ(doc.read_real("dato1", "marcador", -1), 40);
  EXPECT_EQ(doc.read_real("dato1", "Score", -1), 40);
  EXPECT_EQ(doc.read_real("dato3", "rit1", -1), 40);
  fs::remove_all(data);
}

}  // namespace
