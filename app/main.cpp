// velmo: the command line, the backends it picks, and the frame loop.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "runtime/control.h"
#include "runtime/game.h"
#include "runtime/sdl/sdl_platform.h"
#include "runtime/storage.h"
#include "app/install.h"

#ifndef VELMO_ASSET_DIR
// Used when the build names no folder. Being relative, it is looked up from the working directory.
#define VELMO_ASSET_DIR "assets"
#endif

namespace {

constexpr int kUsageError = 2;
constexpr int kEventPollMs = 15;  // how often a window waiting for commands still answers its events

const char* const kUsage =
    "usage: velmo [options]\n"
    "  --headless         no window and no sound device (offscreen software rendering, silent sound)\n"
    "  --frames N         stop after N frames (with --control, the commands decide)\n"
    "  --screenshot FILE  write the last frame to FILE (PNG) at exit\n"
    "  --seed N           the engine clock starts at N, so every random draw repeats from run to run\n"
    "  --data-dir DIR     where the save file and the pause screenshot live\n"
    "                     (default $XDG_DATA_HOME/velmo, else ~/.local/share/velmo)\n"
    "  --mute             no sound\n"
    "  --fullscreen       start fullscreen\n"
    "  --verbose          say on standard error which renderer and sound buffer were chosen\n"
    "  --control          read one command a line on standard input, answer one JSON object a line;\n"
    "                     frames advance only by commands (`run MS` plays in real time for MS ms),\n"
    "                     and end of input ends the program\n"
    "  --help             this text\n"
    "environment: VELMO_ASSETS overrides the folder of the baked assets\n";

// An unset optional or an empty string means that the option was not given; parse refuses empty
// values for the two strings, so the two cases stay apart.
struct Options {
  bool headless = false, mute = false, fullscreen = false, control = false, verbose = false, help = false;
  std::optional<long> frames;
  std::optional<std::uint64_t> seed;
  std::string screenshot, data_dir;
};

// Digits only, so a sign, a space or a decimal point gives nullopt. The cap of 18 digits keeps the
// largest value, 999999999999999999, inside a signed 64-bit range, so strtoull cannot overflow.
template <class T>
std::optional<T> whole_number(const std::string& s) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 18) return std::nullopt;
  return T(std::strtoull(s.c_str(), nullptr, 10));
}

// Options take their value as the next word or after '=' (--frames 3, --frames=3).
std::optional<Options> parse(int argc, char** argv, std::string& why) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    bool inline_value = false;
    // Only a word starting with -- is split, and at its first '=', so --data-dir=/a=b gives the
    // value /a=b.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
      inline_value = true;
    }
    // Without an inline value this consumes the next word by advancing i, even one that starts
    // with dashes: --seed --mute fails as a bad number instead of muting.
    auto take = [&]() -> std::optional<std::string> {
      if (inline_value) return value;
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    // A switch that is given a value, as in --mute=1, returns false here and so makes parse fail.
    auto flag = [&](bool& f) {
      f = true;
      return !inline_value;
    };
    bool ok = true;
    if (arg == "--headless") {
      ok = flag(o.headless);
    } else if (arg == "--mute") {
      ok = flag(o.mute);
    } else if (arg == "--fullscreen") {
      ok = flag(o.fullscreen);
    } else if (arg == "--control") {
      ok = flag(o.control);
    } else if (arg == "--verbose") {
      ok = flag(o.verbose);
    } else if (arg == "--help" || arg == "-h") {
      ok = flag(o.help);
    } else if (arg == "--frames") {
      auto v = take();
      o.frames = v ? whole_number<long>(*v) : std::nullopt;
      ok = o.frames.has_value();
    } else if (arg == "--seed") {
      auto v = take();
      o.seed = v ? whole_number<std::uint64_t>(*v) : std::nullopt;
      ok = o.seed.has_value();
    } else if (arg == "--screenshot" || arg == "--data-dir") {
      auto v = take();
      ok = v && !v->empty();
      if (ok) (arg == "--screenshot" ? o.screenshot : o.data_dir) = *v;
    } else {
      // take() has not run on this path, so argv[i] is still the whole word as typed, with any
      // =value.
      why = "unknown option " + std::string(argv[i]);
      return std::nullopt;
    }
    if (!ok) {
      why = "bad or missing value for " + arg;
      return std::nullopt;
    }
  }
  return o;
}

std::string asset_dir() {
  const char* env = std::getenv("VELMO_ASSETS");
  // A variable that is set but empty counts as unset.
  return env && *env ? env : VELMO_ASSET_DIR;
}

// The engine's clock: with a seed it starts at the seed and moves on at every reading, so a run's
// draws vary like time does yet repeat from run to run.
rt::Random::Clock make_clock(const Options& o) {
  // The lambda is mutable because its own copy of the seed is the counter: seed 5 reads as 5, 6,
  // 7.
  if (o.seed) return [n = *o.seed]() mutable { return n++; };
  return [] { return std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()); };
}

void play(rt::Game& game, rt::SdlPlatform& platform, const Options& o) {
  // The limit is tested before pump and frame, so nothing more runs once it is reached. Without a
  // limit, only pump ends the loop.
  while (!o.frames || game.frame_count() < *o.frames) {
    if (!platform.pump(game)) return;
    game.frame();
    platform.pace(game, game.room_fps());
  }
}

void control(rt::Game& game, rt::SdlPlatform& platform) {
  std::signal(SIGPIPE, SIG_IGN);  // a reader that went away ends the run instead of killing it
  // Both callbacks hold references, so game and platform must outlive this object.
  rt::Control control(game, rt::Pacing{[&] { return platform.pump(game); },
                                       [&] { platform.pace(game, game.room_fps()); }});
  rt::LineReader in(STDIN_FILENO);
  std::string line;
  while (!control.quit()) {
    if (!platform.pump(game)) return;
    // With a window the wait is capped, so that the loop gets back to pump between commands.
    rt::LineReader::Result r = in.next(line, platform.headless() ? -1 : kEventPollMs);
    if (r == rt::LineReader::End) return;
    if (r == rt::LineReader::Nothing) continue;
    const std::string reply = control.handle(line) + "\n";
    // Standard output to a pipe is buffered in blocks, so without the flush the other side would
    // wait for its answer while this loop waits for the next command. With SIGPIPE ignored, a
    // closed pipe shows up here as a failed write.
    if (std::fputs(reply.c_str(), stdout) < 0 || std::fflush(stdout) != 0) return;
  }
}

int run(const Options& o) {
  const std::string data_dir = o.data_dir.empty() ? rt::default_data_dir() : o.data_dir;
  // One game a data folder, or the second would write its series over the first's. Taken before any window
  // opens or any file is touched. A folder that cannot be locked for another reason fails at its first save.
  rt::FolderLock lock(data_dir);
  if (lock.taken_by_another()) {
    std::fprintf(stderr, "velmo: %s\n", lock.why().c_str());
    return 1;
  }
  rt::AssetManifest assets;
  const std::string manifest = asset_dir() + "/manifest.txt";
  // A missing manifest is reported, but the run goes on.
  if (!assets.load(manifest)) std::fprintf(stderr, "velmo: no asset manifest at %s\n", manifest.c_str());
  rt::DiskStore store(data_dir);
  rt::NullAdService ads;
  rt::PlatformOptions po;
  po.headless = o.headless;
  po.mute = o.mute;
  po.fullscreen = o.fullscreen;
  po.verbose = o.verbose;
  rt::SdlPlatform platform(po, assets);
  // The backends are pointers to locals of this function. Declaring game last means it is
  // destroyed first, while they all still exist.
  rt::Game game(rt::Backends{&platform.canvas(), &platform.audio(), &store, &ads, &assets, make_clock(o)});
  velmo::install_game(game);
  game.start();
  o.control ? control(game, platform) : play(game, platform, o);
  // Both loops return normally when pump says stop, so a closed window still leaves a screenshot.
  if (!o.screenshot.empty() && !platform.canvas().capture_png(o.screenshot)) {
    std::fprintf(stderr, "velmo: cannot write %s\n", o.screenshot.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  std::optional<Options> o = parse(argc, argv, why);
  if (!o) {
    std::fprintf(stderr, "velmo: %s\n%s", why.c_str(), kUsage);
    return kUsageError;
  }
  // Looked at only after the whole command line has parsed, so a mistake elsewhere in it is
  // reported instead of the help.
  if (o->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  try {
    // Catching here makes the stack unwind, so the locals of run, the folder lock among them, are
    // destroyed before the program ends.
    return run(*o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmo: %s\n", e.what());
    return 1;
  }
}
