#pragma once
// The automation interface: one command line in, one JSON object out, over a running game.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/game.h"

namespace rt {

// How `run MS` plays the game in real time, as the player's loop does: before each frame the waiting input is
// handled, after it the loop waits until the next frame is due. Without hooks the frames run back to back.
struct Pacing {
  std::function<bool()> handle_input;  // false once the player closed the window: the run ends
  std::function<void()> wait_for_next_frame;
};

class Control {
 public:
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;
  static constexpr long kMaxFrames = 100000;  // one command runs at most this many, so every command answers soon

  explicit Control(Game& game, Pacing pacing = {});

  // Runs one command and answers it; an unknown command or name answers {"error": "..."} and changes nothing.
  std::string handle(const std::string& line);
  bool quit() const { return quit_; }

  struct Args;

 private:
  using Command = std::string (Control::*)(const Args&);
  std::string frames(const Args& a);
  std::string run(const Args& a);
  std::string press(const Args& a);
  std::string release(const Args& a);
  std::string press_at(const Args& a);
  std::string release_at(const Args& a);
  std::string tap(const Args& a);
  std::string get(const Args& a);
  std::string set(const Args& a);
  std::string room(const Args& a);
  std::string go_to(const Args& a);
  std::string instances(const Args& a);
  std::string sounds(const Args& a);
  std::string screenshot(const Args& a);
  std::string quit_now(const Args& a);

  std::optional<std::string> locate(const Args& a, double& x, double& y) const;
  std::string pointer_on_instance(const Args& a, bool press);
  std::string pointer_at(const Args& a, bool press);
  std::string frame_and_room(bool ok) const;

  Game& game_;
  Pacing pacing_;
  bool quit_ = false;
  static const std::map<std::string, Command> commands_;
};

// Command lines from a file descriptor, waited for with a timeout so a window keeps answering its events
// meanwhile. A line longer than Control::kMaxLineBytes is handed on cut to one byte more, so it is answered
// with an error, and the rest of it is skipped unread into memory.
class LineReader {
 public:
  enum Result { Line, Nothing, End };
  explicit LineReader(int fd) : fd_(fd) {}
  Result next(std::string& line, int wait_ms);

 private:
  bool take_line(std::string& line);
  int fd_;
  std::string buffer_;
  bool skipping_ = false;  // inside the rest of an overlong line
  bool eof_ = false;
};

// JSON text of a string (quoted and escaped; bytes that are not UTF-8 become U+FFFD) and of a number
// (whole numbers without decimals).
std::string json_string(const std::string& s);
std::string json_number(double v);

}  // namespace rt
