#pragma once
// The real program, run headless under --control over a data folder: for journeys across its screens.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace test {

// Runs the program with the commands, one a line; returns what it answered.
inline std::string run_program(const std::filesystem::path& data, const std::string& commands) {
  const std::filesystem::path script = data / "commands.txt";
  std::ofstream(script) << commands;
  const std::string cmd = std::string(VELMO_BINARY) + " --headless --mute --control --data-dir '" + data.string() +
                          "' < '" + script.string() + "' 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  std::filesystem::remove(script);
  return out;
}

}  // namespace test
