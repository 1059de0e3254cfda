// A save killed at any moment leaves the old file or the new one, byte for byte, and nothing else for long.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "runtime/storage.h"
#include "tests/faults/run_velmo.h"

namespace {

namespace fs = std::filesystem;

// Two saves of the same keys with values of different lengths, so a torn write cannot pass for either.
void write_scores(rt::IniFile& f, int base) {
  for (int level = 1; level <= 113; ++level) f.write_real("dato3", "sol" + std::to_string(level), base + level);
  f.write_string("dato1", "nombre0", base ? "Ana" : "A");
}

std::string serialised(int base) {
  rt::MemoryStore store;
  {
    rt::IniFile f(store, "estadisticas.ini");
    write_scores(f, base);
  }
  return store.files["estadisticas.ini"];
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct KillTest : ::testing::Test {
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "velmo-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// The child saves the two versions in turn, as fast as it can, through the game's own save path, until killed.
// It says when it is about to start, so the kills fall over the saves and not over the fork.
[[noreturn]] void save_forever(const std::string& dir, int ready) {
  rt::DiskStore store(dir);
  if (::write(ready, "r", 1) != 1) ::_exit(4);
  for (int round = 0;; ++round) {
    rt::IniFile f(store, "estadisticas.ini");
    write_scores(f, round % 2 ? 100000 : 0);
    if (!f.close()) ::_exit(3);
  }
}

// How long one save takes here, with its fsync: the kills spread over about three of them.
std::chrono::microseconds one_save(const std::string& dir) {
  constexpr int kSaves = 8;
  rt::DiskStore store(dir);
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kSaves; ++round) {
    rt::IniFile f(store, "estadisticas.ini");
    write_scores(f, round % 2 ? 100000 : 0);
  }
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / kSaves;
}

TEST_F(KillTest, EveryKillLeavesTheOldOrTheNewFileWhole) {
  const std::string small = serialised(0), large = serialised(100000);
  ASSERT_NE(small.size(), large.size());
  const auto save_time = one_save(dir.string());
  rt::DiskStore store(dir.string());
  ASSERT_TRUE(store.write("estadisticas.ini", small));

  const long kills = faults::scaled(300, 3000);
  std::mt19937 rng(2027);
  long span_us = 3 * save_time.count() + 100;
  long small_seen = 0, large_seen = 0, torn = 0;  // torn: kills that left a temporary file behind
  for (long k = 0; k < kills; ++k) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) save_forever(dir.string(), ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    // Saves slow down when the disk is busy: widen the span while no kill has yet caught a finished save.
    if (k % 50 == 49 && large_seen == 0) span_us *= 2;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, span_us)(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself with " << WEXITSTATUS(status);
    const std::string now = slurp(dir / "estadisticas.ini");
    ASSERT_TRUE(now == small || now == large) << "kill " << k << " left " << now.size() << " bytes";
    (now == small ? small_seen : large_seen)++;
    for (const auto& e : fs::directory_iterator(dir)) torn += e.path().filename().string().find(".tmp-") != std::string::npos;
  }
  // Both versions were caught, so kills fell on saves in flight rather than all before the first rename.
  EXPECT_GT(small_seen, 0);
  EXPECT_GT(large_seen, 0);

  // The next save clears what the killed ones left, and writes no copy: every file read cleanly.
  ASSERT_TRUE(store.write("estadisticas.ini", small));
  int others = 0;
  for (const auto& e : fs::directory_iterator(dir)) others += e.path().filename() != "estadisticas.ini";
  EXPECT_EQ(others, 0);
  std::printf("[ kills    ] %ld: old file %ld, new file %ld; temporary files seen %ld; one save %ld us\n", kills,
              small_seen, large_seen, torn, long(save_time.count()));
}

}  // namespace
