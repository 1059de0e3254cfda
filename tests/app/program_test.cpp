// The built program, run as a player or a script would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Starts the built binary as a child process for each scenario, then checks its exit code, its two
// output streams and the files it leaves behind. A test builds an argument list, usually through
// the fixture so that the run stays inside a temporary directory, and may pass a script of
// commands as standard input. The launcher returns only after the child has ended, so screenshots
// can be read straight afterwards. Pictures are checked either by their PNG header or byte for
// byte against each other.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  // Stays -1 when a pipe or the spawn fails, which matches none of the codes 0, 1 and 2 that the
  // tests expect.
  int exit_code = -1;
  std::string out, err;
  // Splits on newlines without adding an empty entry for a final one: "a\nb\n" and "a\nb" both
  // give two lines, and empty output gives none.
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
};

// Runs velmo with the arguments, feeds it `input` on standard input and closes it, and collects the output.
Outcome velmo(const std::vector<std::string>& args, const std::string& input = {}) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  // The child drops the original pipe ends once they are duplicated onto 0, 1 and 2. If it kept
  // its copy of in[1], its standard input would never reach end of file after the parent closes
  // its own.
  for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&fa, fd);
  std::vector<std::string> all{VELMO_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers refer to the strings inside `all`, so `all` must stay alive and unchanged until
  // the spawn has returned.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, VELMO_BINARY, &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent gives up the child's ends. While it held out[1] or err[1], reading those pipes
  // would never report end of file and the loop below could not finish.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  Outcome r;
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    close(err[0]);
    return r;
  }
  // A child that exits before reading all its input would otherwise kill the test process with
  // SIGPIPE; ignored, the write fails and the loop stops.
  signal(SIGPIPE, SIG_IGN);
  for (std::size_t sent = 0; sent < input.size();) {
    ssize_t n = write(in[1], input.data() + sent, input.size() - sent);
    if (n <= 0) break;
    sent += std::size_t(n);
  }
  // This is the end of input the child sees, and it must come before the wait for its output,
  // since a controlled run may end only on it.
  close(in[1]);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&r.out, &r.err};
  int open_fds = 2;
  // Both streams are drained together, so a child that fills one pipe is not stuck while the
  // parent waits on the other.
  while (open_fds > 0 && poll(fds, 2, 60000) > 0) {
    for (int i = 0; i < 2; ++i) {
      // POLLHUP counts too: a stream closed with nothing left to read may report only that, and
      // the read then returns 0 and retires it.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, std::size_t(n));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so the finished stream keeps its slot and the index
        // still matches `into`.
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal is reported the way a shell does it: signal 11 gives 139, which cannot pass
  // for a normal 0, 1 or 2.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

struct PngSize {
  bool valid = false;
  std::uint32_t w = 0, h = 0;
};

// Reads just the first 24 bytes: signature at 0, chunk length at 8, chunk type at 12, width at 16,
// height at 20. A missing or shorter file gives an invalid size; the pixel data is not checked.
PngSize png_size(const fs::path& file) {
  std::ifstream f(file, std::ios::binary);
  std::string head(24, '\0');
  if (!f.read(head.data(), 24)) return {};
  const std::string signature("\x89PNG\r\n\x1a\n", 8);
  if (head.compare(0, 8, signature) != 0 || head.compare(12, 4, "IHDR") != 0) return {};
  auto be32 = [&](int at) {
    std::uint32_t v = 0;
    // PNG numbers are big-endian: bytes 00 00 04 00 build up to 1024. Without the unsigned cast, a
    // byte of 0x80 or more could be sign-extended and overwrite the higher bits.
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
    return v;
  };
  return {true, be32(16), be32(20)};
}

// A file that cannot be opened gives an empty string, so two missing files compare equal; a
// comparison needs separate proof that the file exists.
std::string slurp(const fs::path& file) {
  std::ifstream f(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

struct ProgramTest : ::testing::Test {
  fs::path dir;
  ProgramTest() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/velmo-program-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  ~ProgramTest() override { fs::remove_all(dir); }
  std::vector<std::string> with_data(std::vector<std::string> args) {
    args.push_back("--data-dir");
    args.push_back((dir / "data").string());
    return args;
  }
};

TEST_F(ProgramTest, HeadlessRunWritesTheLastFrameAsARoomSizedPng) {
  const fs::path shot = dir / "f.png";
  Outcome r = velmo(with_data({"--headless", "--frames", "3", "--screenshot", shot.string()}));
  EXPECT_EQ(r.exit_code, 0) << r.err;
  PngSize s = png_size(shot);
  ASSERT_TRUE(s.valid);
  EXPECT_EQ(s.w, 1024u);
  EXPECT_EQ(s.h, 768u);
  // A temporary file left next to the screenshot would fail here.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_TRUE(e.path().filename() == "f.png" || e.path().filename() == "data") << e.path();
}

TEST_F(ProgramTest, ControlAnswersOneJsonLineAPerCommandUntilQuit) {
  // Five commands but four answers: the `room` after `quit` must not be answered.
  Outcome r = velmo(with_data({"--headless", "--control"}), "room\nframes 2\nnonsense\nquit\nroom\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> lines = r.lines();
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\{"frame": 0, "room": "[^"]+"\})"))) << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\{"frame": 2, "room": "[^"]+"\})"))) << lines[1];
  EXPECT_EQ(lines[2], R"({"error": "unknown command: nonsense"})");
  EXPECT_EQ(lines[3], R"({"ok": true})");
}

TEST_F(ProgramTest, EndOfInputEndsAControlledRun) {
  // The last command has no newline and must still be carried out before the run ends.
  Outcome r = velmo(with_data({"--headless", "--control"}), "frames 1\nroom");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(r.lines().size(), 2u) << r.out;
  EXPECT_TRUE(std::regex_match(r.lines()[1], std::regex(R"(\{"frame": 1, "room": "[^"]+"\})")));
}

TEST_F(ProgramTest, ControlScreenshotWritesThePictureAsked) {
  // The space in the name checks that the path is taken as the rest of the line, not as one word.
  const fs::path shot = dir / "shot 1.png";
  Outcome r = velmo(with_data({"--headless", "--control"}), "frames 2\nscreenshot " + shot.string() + "\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(r.lines().size(), 2u) << r.out;
  EXPECT_EQ(r.lines()[1].rfind(R"({"ok": true)", 0), 0u) << r.lines()[1];
  EXPECT_TRUE(png_size(shot).valid);
}

TEST_F(ProgramTest, TheSameSeedPlaysTheSameRun) {
  // A level draws its notes at random, so the run only repeats if the seed fixes every draw.
  const std::string script = "frames 30\ninstances\nsounds\ngoto Level1\nframes 150\ninstances\nsounds\n"
                             "screenshot " + (dir / "SHOT").string() + "\n";
  std::string transcript[2], picture[2];
  for (int i = 0; i < 2; ++i) {
    // The second run must not find anything the first one saved.
    fs::remove_all(dir / "data");
    std::string s = script;
    s.replace(s.find("SHOT"), 4, "seeded" + std::to_string(i) + ".png");
    Outcome r = velmo(with_data({"--headless", "--control", "--seed", "42"}), s);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The screenshot's answer is cut off before comparing, because the file names differ between
    // the runs (seeded0.png and seeded1.png).
    transcript[i] = r.out.substr(0, r.out.rfind("{\"ok\": true, \"file\""));
    picture[i] = slurp(dir / ("seeded" + std::to_string(i) + ".png"));
  }
  EXPECT_EQ(transcript[0], transcript[1]);
  // Two missing pictures would also be equal, so one must be shown to have content.
  EXPECT_FALSE(picture[0].empty());
  EXPECT_EQ(picture[0], picture[1]);
}

// The pause keeps its picture as "pausa.png" in the data directory, made if missing: the frame last shown
// before the press, replaced by the next pause.
TEST_F(ProgramTest, PauseWritesTheLastShownFrameAsPausaPngInTheDataDirectory) {
  // Two pauses with 100 frames of play between them: paused.png is taken during the first,
  // before.png just ahead of the second press.
  const std::string script = "goto Level1\nframes 90\npress objPausa\nframes 3\nscreenshot " +
                             (dir / "paused.png").string() + "\npress objPausa\nframes 100\nscreenshot " +
                             (dir / "before.png").string() + "\npress objPausa\nframes 1\n";
  Outcome r = velmo(with_data({"--headless", "--control", "--seed", "5"}), script);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const fs::path picture = dir / "data" / "pausa.png";
  PngSize s = png_size(picture);
  ASSERT_TRUE(s.valid) << r.out;
  EXPECT_EQ(s.w, 1024u);
  EXPECT_EQ(s.h, 768u);
  EXPECT_EQ(slurp(picture), slurp(dir / "before.png")) << "the second pause replaced the first picture";
  EXPECT_NE(slurp(dir / "paused.png"), slurp(dir / "before.png"));
}

// `run MS` plays the player's loop between commands; a bad or endless duration changes nothing.
TEST_F(ProgramTest, RunPlaysFramesInRealTimeBetweenCommands) {
  Outcome r = velmo(with_data({"--headless", "--verbose", "--control"}),
                    "run 200\nrun\nrun soon\nrunning\nrun 999999999999\nquit\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> lines = r.lines();
  ASSERT_EQ(lines.size(), 6u) << r.out;
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[0], m, std::regex(R"(\{"frame": (\d+), "room": "Menu"\})"))) << lines[0];
  // Real time decides how many frames fit into 200 ms, so just a positive count is required.
  EXPECT_GT(std::stol(m[1]), 0);
  EXPECT_EQ(lines[1], R"({"error": "usage: run MS"})");
  EXPECT_EQ(lines[2], R"({"error": "usage: run MS"})");
  EXPECT_EQ(lines[3], R"({"error": "unknown command: running"})");
  EXPECT_EQ(lines[4], R"({"error": "run MS: MS is at most 1666666"})") << "a run without end never answers";
  EXPECT_NE(r.err.find("velmo: renderer offscreen"), std::string::npos) << "--verbose names the renderer";
}

TEST_F(ProgramTest, BadOptionsPrintUsageAndExitTwo) {
  const std::vector<std::string> bad[] = {
      {"--bogus"},     {"-x"},           {"--frames"},        {"--frames", "x"},    {"--frames", "-1"},
      {"--seed", "-3"}, {"--seed", ""},  {"--headless=yes"},  {"--screenshot"},     {"--data-dir", ""},
      {"frames"},
  };
  for (const auto& args : bad) {
    // Run without the fixture's extra arguments: appended after a bare `--frames` or
    // `--screenshot`, `--data-dir` could be taken as the missing value.
    Outcome r = velmo(args);
    EXPECT_EQ(r.exit_code, 2) << args[0];
    EXPECT_NE(r.err.find("usage: velmo"), std::string::npos) << args[0];
    EXPECT_TRUE(r.out.empty()) << args[0];
  }
}

TEST_F(ProgramTest, HelpListsEveryOption) {
  Outcome r = velmo({"--help"});
  EXPECT_EQ(r.exit_code, 0);
  for (const char* option : {"--headless", "--frames", "--screenshot", "--seed", "--data-dir", "--mute", "--fullscreen",
                             "--verbose", "--control", "--help"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(ProgramTest, OptionsTakeTheirValueAfterAnEqualsSignToo) {
  const fs::path shot = dir / "eq.png";
  Outcome r = velmo(with_data({"--headless", "--mute", "--frames=2", "--seed=5", "--screenshot=" + shot.string()}));
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(png_size(shot).valid);
}

TEST_F(ProgramTest, AnUnwritableScreenshotFailsTheRun) {
  // The parent directories do not exist, so the file cannot be created. The run fails with 1,
  // distinct from the 2 given for bad options.
  Outcome r = velmo(with_data({"--headless", "--frames", "1", "--screenshot", (dir / "no" / "such" / "x.png").string()}));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

}  // namespace
