// Whole-process start: velmo --headless --frames 1, from exec to exit, as a script pays for it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

void BM_StartupHeadlessOneFrame(benchmark::State& st) {
  char tmpl[] = "/tmp/velmo-startup-XXXXXX";
  const std::string data = mkdtemp(tmpl);
  std::vector<std::string> args{VELMO_BINARY, "--headless", "--frames", "1", "--data-dir", data};
  std::vector<char*> argv;
  // The pointers refer to the strings held in args, so args must be complete first and stay
  // unchanged while argv is in use; posix_spawn needs the closing null to find the end of the
  // list.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // Sends the child's output and errors to /dev/null, so that no terminal takes part in the
  // measured time.
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : st) {
    pid_t pid = 0;
    if (posix_spawn(&pid, VELMO_BINARY, &quiet, nullptr, argv.data(), environ) != 0) {
      st.SkipWithError("cannot start " VELMO_BINARY);
      break;
    }
    int status = 0;
    // Waiting here makes the iteration last until exit, and reaps the child before the next one
    // starts.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      st.SkipWithError("velmo failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
// Real time is what counts: the work happens in the child, whose CPU time is not this process's
// own.
BENCHMARK(BM_StartupHeadlessOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
