/*
 * Turns one line of text into calls on the running game and answers with one line of JSON. The
 * line is split into words, the first word picks a member function from a table, and that function
 * checks its arguments before it acts, so a usage error changes nothing. Presses and releases are
 * queued, and a frame has to run before instances see them. The reader at the end cuts a byte
 * stream into such lines and lets an overlong one through one byte above the handler's limit,
 * which is what earns it its error.
 */
#include "runtime/control.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>
#include <utility>

namespace rt {

// ---- JSON out ----

namespace {

using Json = nlohmann::ordered_json;

// JSON has no notation for NaN or infinity, so these become null. Whole values below 1e15 go
// through an integer, which prints 3.0 as 3; the bound keeps the cast well inside 64 bits.
Json number(double v) {
  if (!std::isfinite(v)) return nullptr;
  if (v == std::floor(v) && std::abs(v) < 1e15) return static_cast<std::int64_t>(v);
  return v;
}

// Whatever is neither a number nor a string is taken for a list; std::get throws if a Value ever
// holds another type.
Json json_of(const Value& v) {
  if (const double* d = std::get_if<double>(&v)) return number(*d);
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  return std::get<std::vector<std::string>>(v);
}

// The answers have always put a blank after each ',' and ':' between items, so scripts that match on
// the text keep working.
void print(const Json& j, std::string& out) {
  // Containers are written by recursion because dump() cannot produce this spacing. Strings and
  // keys go through json_string, since a plain dump() throws on bytes that are not UTF-8.
  if (j.is_object()) {
    out += '{';
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it != j.begin()) out += ", ";
      out += json_string(it.key()) + ": ";
      print(it.value(), out);
    }
    out += '}';
  } else if (j.is_array()) {
    out += '[';
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (i) out += ", ";
      print(j[i], out);
    }
    out += ']';
  } else if (j.is_string()) {
    out += json_string(j.get_ref<const std::string&>());
  } else {
    out += j.dump();
  }
}

std::string text(const Json& j) {
  std::string out;
  print(j, out);
  return out;
}

std::string error(const std::string& why) { return text(Json{{"error", why}}); }

// ---- command words in ----

std::optional<double> parse_number(const std::string& s) {
  // strtod by itself would skip leading blanks and accept words such as "inf" or "nan"; the test
  // of the first character keeps those as text.
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '+' || s[0] == '.'))
    return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The whole text must be used up, so "12abc" is no number; "-inf" and "1e999" get this far and
  // fail as not finite.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// from_chars takes no leading blank or plus sign and reports overflow instead of wrapping. "3.5"
// stops at the point and "-5" parses but is negative, so both are refused; 0 is accepted.
std::optional<long> parse_count(const std::string& s) {
  long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

// The cast matters: isspace is undefined for negative values, which a plain char can have for
// bytes above 127.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A number if it reads as one; a JSON string or a list of strings (as Nombre holds) as written; else the text.
Value parse_value(const std::string& text) {
  if (auto n = parse_number(text)) return *n;
  // Text with any other first character, such as true or {...}, stays text. Quotes force a string:
  // 12 is a number, "12" in quotes is the string 12.
  if (text.empty() || (text[0] != '"' && text[0] != '[')) return text;
  // With exceptions off, malformed JSON gives a discarded value that is neither string nor array,
  // so it falls through to the plain text below.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_string()) return j.get<std::string>();
  // An empty list passes this test, as all_of holds for no items; [1, 2] does not and is kept as
  // text.
  if (j.is_array() && std::all_of(j.begin(), j.end(), [](const Json& item) { return item.is_string(); }))
    return j.get<std::vector<std::string>>();
  return text;
}

}  // namespace

// Bytes that are not UTF-8 become U+FFFD, written as its escape so the answer stays plain to read.
std::string json_string(const std::string& s) {
  // The replace handler keeps dump() from throwing. Other non-ASCII characters stay as they are,
  // because the third argument leaves ASCII escaping off.
  const std::string dumped = Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
  static const std::string kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(dumped.size());
  for (std::size_t i = 0; i < dumped.size();) {
    // A U+FFFD already present in the input looks the same here and is escaped too.
    if (dumped.compare(i, kReplacement.size(), kReplacement) == 0) {
      out += "\\ufffd";
      i += kReplacement.size();
    } else {
      out += dumped[i++];
    }
  }
  return out;
}

std::string json_number(double v) { return number(v).dump(); }

// ---- the commands ----

struct Control::Args {
  std::string line;
  std::vector<std::string> words;
  std::vector<std::size_t> starts;  // where each word begins in the line

  // Words and starts grow together, so words[n] begins at line[starts[n]]. For "set Nombre  Ana
  // Maria" the starts are 0, 4, 12 and 16, and rest(2) gives "Ana Maria".
  explicit Args(const std::string& l) : line(l) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    for (std::size_t i = 0;;) {
      while (i < line.size() && is_space(line[i])) ++i;
      if (i >= line.size()) break;
      std::size_t start = i;
      while (i < line.size() && !is_space(line[i])) ++i;
      starts.push_back(start);
      words.push_back(line.substr(start, i - start));
    }
  }
  // Everything from word n to the end of the line, for values and file names with spaces.
  std::string rest(std::size_t n) const {
    if (n >= words.size()) return {};
    // Cut from the line itself rather than joined from the words, so runs of blanks inside a value
    // survive; trailing ones go.
    std::string r = line.substr(starts[n]);
    while (!r.empty() && is_space(r.back())) r.pop_back();
    return r;
  }
};

const std::map<std::string, Control::Command> Control::commands_ = {
    {"frames", &Control::frames},         {"run", &Control::run},
    {"press", &Control::press},
    {"release", &Control::release},       {"press-at", &Control::press_at},
    {"release-at", &Control::release_at}, {"tap", &Control::tap},
    {"get", &Control::get},               {"set", &Control::set},
    {"room", &Control::room},             {"goto", &Control::go_to},
    {"instances", &Control::instances},   {"sounds", &Control::sounds},
    {"screenshot", &Control::screenshot}, {"quit", &Control::quit_now},
};

Control::Control(Game& game, Pacing pacing) : game_(game), pacing_(std::move(pacing)) {}

std::string Control::handle(const std::string& line) {
  // Checked before the line is split, and a line ending still attached counts towards the length.
  if (line.size() > kMaxLineBytes) return error("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
  Args a(line);
  if (a.words.empty()) return error("empty command");
  auto it = commands_.find(a.words[0]);
  if (it == commands_.end()) return error("unknown command: " + a.words[0]);
  return (this->*(it->second))(a);
}

// With ok false the key is left out altogether rather than written as false.
std::string Control::frame_and_room(bool ok) const {
  Json r = Json::object();
  if (ok) r["ok"] = true;
  r["frame"] = game_.frame_count();
  r["room"] = game_.room_name();
  return text(r);
}

std::string Control::frames(const Args& a) {
  // "frames 0" is valid: it runs nothing and reports the current frame and room.
  auto n = a.words.size() == 2 ? parse_count(a.words[1]) : std::nullopt;
  if (!n) return error("usage: frames N");
  if (*n > kMaxFrames) return error("frames N: N is at most " + std::to_string(kMaxFrames));
  for (long i = 0; i < *n; ++i) game_.frame();
  return frame_and_room(false);
}

// The player's loop for MS milliseconds of real time, for measuring a window as it is played. The longest run
// lasts as long as the most frames one `frames` command runs, at the room's rate: every command answers in time.
std::string Control::run(const Args& a) {
  auto ms = a.words.size() == 2 ? parse_count(a.words[1]) : std::nullopt;
  if (!ms) return error("usage: run MS");
  // At 60 frames a second this is 100000 * 1000 / 60 = 1666666 ms, nearly 28 minutes. The max()
  // avoids a division by zero.
  const long max_ms = kMaxFrames * 1000 / std::max(1, game_.room_fps());
  if (*ms > max_ms) return error("run MS: MS is at most " + std::to_string(max_ms));
  // The steady clock is not moved by changes to the system time. The deadline is tested before a
  // frame, so the last frame may end after it, and "run 0" plays none.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(*ms);
  while (std::chrono::steady_clock::now() < until) {
    if (pacing_.handle_input && !pacing_.handle_input()) break;
    game_.frame();
    if (pacing_.wait_for_next_frame) pacing_.wait_for_next_frame();
  }
  return frame_and_room(false);
}

// The centre of the K-th active instance the command names; an error reply when there is none.
std::optional<std::string> Control::locate(const Args& a, double& x, double& y) const {
  // K counts from 0 and defaults to 0. The outputs x and y are written only on success, so callers
  // must return the error before using them.
  const std::string usage = "usage: " + a.words[0] + " TYPE [K]";
  if (a.words.size() < 2 || a.words.size() > 3) return error(usage);
  const std::string& type = a.words[1];
  auto k = a.words.size() == 3 ? parse_count(a.words[2]) : std::optional<long>(0);
  if (!k) return error(usage);
  // Asked first because Game::instances() would also report an unknown name as a name error of the
  // game.
  if (game_.type_id(type) < 0) return error("unknown type: " + type);
  std::vector<Instance*> v = game_.instances(type);
  if (*k >= long(v.size())) return error("no active instance " + std::to_string(*k) + " of " + type);
  std::tie(x, y) = v[*k]->centre();
  return std::nullopt;
}

// The point is fixed now, but the event is delivered in the next frame, to every active instance
// that contains the point by then. A room change before that drops it, as leaving a room clears
// the pointer queue.
std::string Control::pointer_on_instance(const Args& a, bool press) {
  double x, y;
  if (auto fail = locate(a, x, y)) return *fail;
  press ? game_.queue_press(x, y) : game_.queue_release(x, y);
  return text(Json{{"ok", true}, {"x", number(x)}, {"y", number(y)}});
}

std::string Control::press(const Args& a) { return pointer_on_instance(a, true); }
std::string Control::release(const Args& a) { return pointer_on_instance(a, false); }

std::string Control::pointer_at(const Args& a, bool press) {
  // The word count is tested in both lines before a word is read, so a short command never indexes
  // past the list.
  auto x = a.words.size() == 3 ? parse_number(a.words[1]) : std::nullopt;
  auto y = a.words.size() == 3 ? parse_number(a.words[2]) : std::nullopt;
  if (!x || !y) return error("usage: " + a.words[0] + " X Y");
  press ? game_.queue_press(*x, *y) : game_.queue_release(*x, *y);
  return text(Json{{"ok", true}, {"x", number(*x)}, {"y", number(*y)}});
}

std::string Control::press_at(const Args& a) { return pointer_at(a, true); }
std::string Control::release_at(const Args& a) { return pointer_at(a, false); }

// The release lands where the press did, even if the instance moved or went away meanwhile.
std::string Control::tap(const Args& a) {
  double x, y;
  if (auto fail = locate(a, x, y)) return *fail;
  // Two frames are needed: events queued together would be delivered in the same pointer phase. If
  // the press changes the room, the release is queued after the switch and so reaches the new
  // room.
  game_.queue_press(x, y);
  game_.frame();
  game_.queue_release(x, y);
  game_.frame();
  return text(Json{
      {"ok", true}, {"x", number(x)}, {"y", number(y)}, {"frame", game_.frame_count()}, {"room", game_.room_name()}});
}

std::string Control::get(const Args& a) {
  if (a.words.size() != 2) return error("usage: get NAME");
  // The state is null until the game is given a context.
  if (!game_.state()) return error("no shared state");
  auto v = game_.state()->get(a.words[1]);
  if (!v) return error("unknown name: " + a.words[1]);
  return text(Json{{a.words[1], json_of(*v)}});
}

std::string Control::set(const Args& a) {
  if (a.words.size() < 3) return error("usage: set NAME VALUE");
  if (!game_.state()) return error("no shared state");
  const std::string& name = a.words[1];
  // Looked up first so that an unknown name and a refused value get different errors.
  if (!game_.state()->get(name)) return error("unknown name: " + name);
  if (!game_.state()->set(name, parse_value(a.rest(2)))) return error("cannot set " + name + " to that value");
  Json r{{"ok", true}};
  // Read back from the state rather than echoed, so the answer shows what is stored.
  if (auto now = game_.state()->get(name)) r[name] = json_of(*now);
  return text(r);
}

std::string Control::room(const Args& a) {
  if (a.words.size() != 1) return error("usage: room");
  return frame_and_room(false);
}

// Runs the one frame in which the change takes effect, so the answer names the new room.
std::string Control::go_to(const Args& a) {
  if (a.words.size() != 2) return error("usage: goto ROOM");
  if (!game_.has_room(a.words[1])) return error("unknown room: " + a.words[1]);
  game_.goto_room(a.words[1]);
  // Game::run_phases() switches the room and returns before any phase. The new room's start code
  // has run, but nothing has stepped or been drawn, so a screenshot needs another frame.
  game_.frame();
  return frame_and_room(true);
}

std::string Control::instances(const Args& a) {
  if (a.words.size() > 2) return error("usage: instances [TYPE]");
  // Real type ids start at 0, so -1 can stand for no filter.
  TypeId only = -1;
  if (a.words.size() == 2) {
    only = game_.type_id(a.words[1]);
    if (only < 0) return error("unknown type: " + a.words[1]);
  }
  Json list = Json::array();
  // Deactivated instances are listed too, while press, release and tap count active ones; a
  // position in this list is therefore not always their K.
  for (const Instance* i : game_.all_instances()) {
    if (only >= 0 && i->type() != only) continue;
    Json box = nullptr;
    if (i->has_box()) {
      BBox b = i->box();
      box = Json{number(b.left), number(b.top), number(b.right), number(b.bottom)};
    }
    list.push_back(Json{{"type", i->type_name()},
                        {"x", number(i->x)},
                        {"y", number(i->y)},
                        {"box", box},
                        {"active", i->active()},
                        {"frame", number(i->frame())}});
  }
  return text(Json{{"ok", true}, {"instances", list}});
}

std::string Control::sounds(const Args& a) {
  if (a.words.size() != 1) return error("usage: sounds");
  Json started = Json::array(), playing = Json::array();
  for (const SoundStart& s : game_.mixer().take_started())
    started.push_back(Json{{"name", s.name}, {"priority", number(s.priority)}, {"loop", s.loop}});
  for (const PlayingSound& s : game_.mixer().playing())
    playing.push_back(
        Json{{"name", s.name}, {"priority", number(s.priority)}, {"loop", s.loop}, {"paused", s.paused}});
  return text(Json{{"started", started}, {"playing", playing}});
}

// Captures the last shown frame and draws nothing itself, so a change made by "set" shows after a
// further frame. The name may contain blanks.
std::string Control::screenshot(const Args& a) {
  const std::string file = a.rest(1);
  if (file.empty()) return error("usage: screenshot FILE");
  if (!game_.canvas().capture_png(file)) return error("cannot write " + file);
  return text(Json{{"ok", true}, {"file", file}});
}

std::string Control::quit_now(const Args& a) {
  if (a.words.size() != 1) return error("usage: quit");
  // Sets a flag and nothing more: the loop that calls handle() has to look at quit() and stop.
  quit_ = true;
  return text(Json{{"ok", true}});
}

// ---- command lines in ----

bool LineReader::take_line(std::string& line) {
  constexpr std::size_t kKeep = Control::kMaxLineBytes + 1;
  std::size_t nl = buffer_.find('\n');
  // Drops bytes up to and including the newline that ends the overlong line. If none has come yet,
  // the whole buffer goes and skipping continues with the next read.
  if (skipping_) {
    buffer_.erase(0, nl == std::string::npos ? buffer_.size() : nl + 1);
    skipping_ = nl == std::string::npos;
    if (skipping_) return false;
    nl = buffer_.find('\n');
  }
  // No newline yet, but already too long: the cut line is handed on at once, so the buffer cannot
  // grow with the input.
  if (nl == std::string::npos && buffer_.size() >= kKeep) {
    line = buffer_.substr(0, kKeep);
    buffer_.clear();
    skipping_ = true;
    return true;
  }
  if (nl == std::string::npos) return false;
  // The newline may lie beyond the limit when the last read brought it: at 68000 the line is cut
  // to 65537 bytes, and the erase below removes the rest without skipping.
  line = buffer_.substr(0, std::min(nl, kKeep));
  buffer_.erase(0, nl + 1);
  return true;
}

LineReader::Result LineReader::next(std::string& line, int wait_ms) {
  for (;;) {
    // Buffered lines come before poll(), since one read can bring several commands and poll()
    // knows nothing of those already taken in.
    if (take_line(line)) return Line;
    if (eof_) {
      // While skipping, what remains belongs to a line that was already handed on, so it is not
      // returned again.
      if (buffer_.empty() || skipping_) return End;
      line.swap(buffer_);  // a last line without its newline
      buffer_.clear();
      return Line;
    }
    pollfd p{fd_, POLLIN, 0};
    // A wait of 0 returns at once and a negative one waits without limit. The time starts anew on
    // each round, so a line arriving in pieces can take longer in total.
    int r = poll(&p, 1, wait_ms);
    if (r == 0) return Nothing;
    if (r < 0) {
      // An interrupted wait is tried again; any other failure counts as the end of input.
      eof_ = errno != EINTR;
      continue;
    }
    char chunk[4096];
    ssize_t n = read(fd_, chunk, sizeof chunk);
    // End of input and a read error are treated alike: the loop goes round again to hand out what
    // is still buffered.
    if (n <= 0) eof_ = true;
    else buffer_.append(chunk, std::size_t(n));
  }
}

}  // namespace rt
