#pragma once
// The automation interface: one command line in, one JSON object out, over a running game.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/game.h"

namespace rt {

class Control {
 public:
  explicit Control(Game& game);

  // Runs one command and answers it; an unknown command or name answers {"error": "..."} and changes nothing.
  std::string handle(const std::string& line);
  bool quit() const { return quit_; }

  struct Args;

 private:
  using Command = std::string (Control::*)(const Args&);
  std::string frames(const Args& a);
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
  bool quit_ = false;
  static const std::map<std::string, Command> commands_;
};

// JSON text of a string (quoted and escaped; bytes that are not UTF-8 become U+FFFD) and of a number
// (whole numbers without decimals).
std::string json_string(const std::string& s);
std::string json_number(double v);

}  // namespace rt
