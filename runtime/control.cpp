#include "runtime/control.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <tuple>

namespace rt {

// ---- JSON out ----

namespace {

void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t utf8_length(const std::string& s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n;
  std::uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  return overlong || surrogate || cp > 0x10FFFF ? 0 : n;
}

std::string json_value(const Value& v) {
  if (const double* d = std::get_if<double>(&v)) return json_number(*d);
  if (const std::string* s = std::get_if<std::string>(&v)) return json_string(*s);
  std::string out = "[";
  for (const std::string& s : std::get<std::vector<std::string>>(v)) {
    if (out.size() > 1) out += ", ";
    out += json_string(s);
  }
  return out + "]";
}

// One JSON object, fields in the order they are added.
class Reply {
 public:
  Reply& raw(const std::string& key, const std::string& json) {
    text_ += (text_.empty() ? "{" : ", ") + json_string(key) + ": " + json;
    return *this;
  }
  Reply& num(const std::string& key, double v) { return raw(key, json_number(v)); }
  Reply& str(const std::string& key, const std::string& v) { return raw(key, json_string(v)); }
  Reply& flag(const std::string& key, bool v) { return raw(key, v ? "true" : "false"); }
  std::string done() const { return text_.empty() ? "{}" : text_ + "}"; }

 private:
  std::string text_;
};

std::string error(const std::string& why) { return Reply().str("error", why).done(); }

// ---- command words in ----

std::optional<double> parse_number(const std::string& s) {
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '+' || s[0] == '.'))
    return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long> parse_count(const std::string& s) {
  long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

// A JSON string literal starting at s[i]; i moves past it.
std::optional<std::string> parse_json_string(const std::string& s, std::size_t& i) {
  if (i >= s.size() || s[i] != '"') return std::nullopt;
  std::string out;
  for (++i; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      ++i;
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= s.size()) return std::nullopt;
    switch (s[i]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        auto hex4 = [&](std::size_t at) -> std::optional<std::uint32_t> {
          std::uint32_t v = 0;
          if (at + 4 > s.size()) return std::nullopt;
          auto [end, ec] = std::from_chars(s.data() + at, s.data() + at + 4, v, 16);
          if (ec != std::errc() || end != s.data() + at + 4) return std::nullopt;
          return v;
        };
        auto cp = hex4(i + 1);
        if (!cp) return std::nullopt;
        i += 4;
        if (*cp >= 0xD800 && *cp <= 0xDBFF && i + 2 < s.size() && s[i + 1] == '\\' && s[i + 2] == 'u') {
          auto low = hex4(i + 3);
          if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
            *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
            i += 6;
          }
        }
        append_utf8(out, *cp >= 0xD800 && *cp <= 0xDFFF ? 0xFFFD : *cp);
        break;
      }
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}

void skip_spaces(const std::string& s, std::size_t& i) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

// ["a", "b"]: a list of strings, as Nombre holds.
std::optional<std::vector<std::string>> parse_json_list(const std::string& s) {
  std::size_t i = 0;
  skip_spaces(s, i);
  if (i >= s.size() || s[i++] != '[') return std::nullopt;
  std::vector<std::string> out;
  skip_spaces(s, i);
  if (i < s.size() && s[i] == ']') {
    ++i;
  } else {
    for (;;) {
      skip_spaces(s, i);
      auto item = parse_json_string(s, i);
      if (!item) return std::nullopt;
      out.push_back(*item);
      skip_spaces(s, i);
      if (i < s.size() && s[i] == ',') {
        ++i;
        continue;
      }
      if (i < s.size() && s[i] == ']') {
        ++i;
        break;
      }
      return std::nullopt;
    }
  }
  skip_spaces(s, i);
  if (i != s.size()) return std::nullopt;
  return out;
}

// A number if it reads as one; a quoted JSON string or a list of them as written; else the text itself.
Value parse_value(const std::string& text) {
  if (auto n = parse_number(text)) return *n;
  if (!text.empty() && text[0] == '"') {
    std::size_t i = 0;
    auto s = parse_json_string(text, i);
    if (s && i == text.size()) return *s;
  }
  if (!text.empty() && text[0] == '[')
    if (auto list = parse_json_list(text)) return *list;
  return text;
}

}  // namespace

std::string json_string(const std::string& s) {
  static const char* hex = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      std::size_t n = utf8_length(s, i);
      if (n == 0) {
        out += "\\ufffd";
        ++i;
      } else {
        out.append(s, i, n);
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += char(c);
        }
    }
    ++i;
  }
  return out + "\"";
}

std::string json_number(double v) {
  if (!std::isfinite(v)) return "null";
  if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

// ---- the commands ----

struct Control::Args {
  std::string line;
  std::vector<std::string> words;
  std::vector<std::size_t> starts;  // where each word begins in the line

  explicit Args(const std::string& l) : line(l) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    std::size_t i = 0;
    for (;;) {
      skip_spaces(line, i);
      if (i >= line.size()) break;
      std::size_t start = i;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      starts.push_back(start);
      words.push_back(line.substr(start, i - start));
    }
  }
  // Everything from word n to the end of the line, for values and file names with spaces.
  std::string rest(std::size_t n) const {
    if (n >= words.size()) return {};
    std::string r = line.substr(starts[n]);
    while (!r.empty() && std::isspace(static_cast<unsigned char>(r.back()))) r.pop_back();
    return r;
  }
};

const std::map<std::string, Control::Command> Control::commands_ = {
    {"frames", &Control::frames},         {"press", &Control::press},
    {"release", &Control::release},       {"press-at", &Control::press_at},
    {"release-at", &Control::release_at}, {"tap", &Control::tap},
    {"get", &Control::get},               {"set", &Control::set},
    {"room", &Control::room},             {"goto", &Control::go_to},
    {"instances", &Control::instances},   {"sounds", &Control::sounds},
    {"screenshot", &Control::screenshot}, {"quit", &Control::quit_now},
};

Control::Control(Game& game) : game_(game) {}

std::string Control::handle(const std::string& line) {
  Args a(line);
  if (a.words.empty()) return error("empty command");
  auto it = commands_.find(a.words[0]);
  if (it == commands_.end()) return error("unknown command: " + a.words[0]);
  return (this->*(it->second))(a);
}

std::string Control::frame_and_room(bool ok) const {
  Reply r;
  if (ok) r.flag("ok", true);
  return r.num("frame", double(game_.frame_count())).str("room", game_.room_name()).done();
}

std::string Control::frames(const Args& a) {
  auto n = a.words.size() == 2 ? parse_count(a.words[1]) : std::nullopt;
  if (!n) return error("usage: frames N");
  for (long i = 0; i < *n; ++i) game_.frame();
  return frame_and_room(false);
}

// The centre of the K-th active instance the command names; an error reply when there is none.
std::optional<std::string> Control::locate(const Args& a, double& x, double& y) const {
  const std::string usage = "usage: " + a.words[0] + " TYPE [K]";
  if (a.words.size() < 2 || a.words.size() > 3) return error(usage);
  const std::string& type = a.words[1];
  auto k = a.words.size() == 3 ? parse_count(a.words[2]) : std::optional<long>(0);
  if (!k) return error(usage);
  if (game_.type_id(type) < 0) return error("unknown type: " + type);
  std::vector<Instance*> v = game_.instances(type);
  if (*k >= long(v.size())) return error("no active instance " + std::to_string(*k) + " of " + type);
  std::tie(x, y) = v[*k]->centre();
  return std::nullopt;
}

std::string Control::pointer_on_instance(const Args& a, bool press) {
  double x, y;
  if (auto fail = locate(a, x, y)) return *fail;
  press ? game_.queue_press(x, y) : game_.queue_release(x, y);
  return Reply().flag("ok", true).num("x", x).num("y", y).done();
}

std::string Control::press(const Args& a) { return pointer_on_instance(a, true); }
std::string Control::release(const Args& a) { return pointer_on_instance(a, false); }

std::string Control::pointer_at(const Args& a, bool press) {
  auto x = a.words.size() == 3 ? parse_number(a.words[1]) : std::nullopt;
  auto y = a.words.size() == 3 ? parse_number(a.words[2]) : std::nullopt;
  if (!x || !y) return error("usage: " + a.words[0] + " X Y");
  press ? game_.queue_press(*x, *y) : game_.queue_release(*x, *y);
  return Reply().flag("ok", true).num("x", *x).num("y", *y).done();
}

std::string Control::press_at(const Args& a) { return pointer_at(a, true); }
std::string Control::release_at(const Args& a) { return pointer_at(a, false); }

// The release lands where the press did, even if the instance moved or went away meanwhile.
std::string Control::tap(const Args& a) {
  double x, y;
  if (auto fail = locate(a, x, y)) return *fail;
  game_.queue_press(x, y);
  game_.frame();
  game_.queue_release(x, y);
  game_.frame();
  return Reply()
      .flag("ok", true)
      .num("x", x)
      .num("y", y)
      .num("frame", double(game_.frame_count()))
      .str("room", game_.room_name())
      .done();
}

std::string Control::get(const Args& a) {
  if (a.words.size() != 2) return error("usage: get NAME");
  if (!game_.state()) return error("no shared state");
  auto v = game_.state()->get(a.words[1]);
  if (!v) return error("unknown name: " + a.words[1]);
  return Reply().raw(a.words[1], json_value(*v)).done();
}

std::string Control::set(const Args& a) {
  if (a.words.size() < 3) return error("usage: set NAME VALUE");
  if (!game_.state()) return error("no shared state");
  const std::string& name = a.words[1];
  if (!game_.state()->get(name)) return error("unknown name: " + name);
  if (!game_.state()->set(name, parse_value(a.rest(2)))) return error("cannot set " + name + " to that value");
  Reply r;
  r.flag("ok", true);
  if (auto now = game_.state()->get(name)) r.raw(name, json_value(*now));
  return r.done();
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
  game_.frame();
  return frame_and_room(true);
}

std::string Control::instances(const Args& a) {
  if (a.words.size() > 2) return error("usage: instances [TYPE]");
  TypeId only = -1;
  if (a.words.size() == 2) {
    only = game_.type_id(a.words[1]);
    if (only < 0) return error("unknown type: " + a.words[1]);
  }
  std::string list = "[";
  for (const Instance* i : game_.all_instances()) {
    if (only >= 0 && i->type() != only) continue;
    std::string box = "null";
    if (i->has_box()) {
      BBox b = i->box();
      box = "[" + json_number(b.left) + ", " + json_number(b.top) + ", " + json_number(b.right) + ", " +
            json_number(b.bottom) + "]";
    }
    if (list.size() > 1) list += ", ";
    list += Reply()
                .str("type", i->type_name())
                .num("x", i->x)
                .num("y", i->y)
                .raw("box", box)
                .flag("active", i->active())
                .num("frame", i->frame())
                .done();
  }
  return Reply().flag("ok", true).raw("instances", list + "]").done();
}

std::string Control::sounds(const Args& a) {
  if (a.words.size() != 1) return error("usage: sounds");
  std::string started = "[";
  for (const SoundStart& s : game_.mixer().take_started()) {
    if (started.size() > 1) started += ", ";
    started += Reply().str("name", s.name).num("priority", s.priority).flag("loop", s.loop).done();
  }
  std::string playing = "[";
  for (const PlayingSound& s : game_.mixer().playing()) {
    if (playing.size() > 1) playing += ", ";
    playing +=
        Reply().str("name", s.name).num("priority", s.priority).flag("loop", s.loop).flag("paused", s.paused).done();
  }
  return Reply().raw("started", started + "]").raw("playing", playing + "]").done();
}

std::string Control::screenshot(const Args& a) {
  const std::string file = a.rest(1);
  if (file.empty()) return error("usage: screenshot FILE");
  if (!game_.canvas().capture_png(file)) return error("cannot write " + file);
  return Reply().flag("ok", true).str("file", file).done();
}

std::string Control::quit_now(const Args& a) {
  if (a.words.size() != 1) return error("usage: quit");
  quit_ = true;
  return Reply().flag("ok", true).done();
}

}  // namespace rt
