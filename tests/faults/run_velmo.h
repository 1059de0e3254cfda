#pragma once
// The built program in a child process, as a player's machine would run it, with the limits a fault test needs.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace faults {

struct Run {
  int exit_code = -1;  // -1 when it did not exit by itself
  std::string out, err;
  std::vector<std::string> lines() const;  // of out
};

struct RunAs {
  uid_t uid = 0;  // when not 0 and the tests run as root, the child drops to this user and its group
  long max_file_bytes = 0;  // when not 0, no file the child writes grows past this: a disk that is full
};

// Runs velmo --headless --control --data-dir DIR --seed 7 with `script` on standard input.
Run run_velmo(const std::string& data_dir, const std::string& script, RunAs as = {});

// The same program left running between commands, so a second game can meet it.
class RunningGame {
 public:
  RunningGame(const std::string& data_dir, RunAs as = {});
  ~RunningGame();
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;
  std::string ask(const std::string& command);  // one command line, its one answer line ("" once it is gone)
  int quit();                                   // the exit status
  void crash();                                 // killed as a crash would end it

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string pending_;
};

// The scale of a fault test: the normal run, or ./test --long.
bool long_run();
long scaled(long normal, long long_run_value);

}  // namespace faults
