#include "runtime/sprites.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

namespace rt {

namespace {

namespace fs = std::filesystem;

// A manifest is read at every start, before the window opens: its lines are split by hand instead of through
// string streams, and its paths joined as strings where nothing is left to normalise.

// The line's fields, split at white space (a line may end in "\r\n").
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// The whole field as a number: nothing may be left over.
template <class T>
bool number(std::string_view field, T& out) {
  const char* end = field.data() + field.size();
  const auto [stop, ec] = std::from_chars(field.data(), end, out);
  return ec == std::errc() && stop == end;
}

// A relative path of plain names only ("art/x.png"): joined to a normal folder, it is already normal.
bool plain_relative(std::string_view file) {
  if (file.empty() || file.front() == '/' || file.back() == '/') return false;
  std::size_t start = 0;
  while (start <= file.size()) {
    const std::size_t slash = std::min(file.find('/', start), file.size());
    const std::string_view name = file.substr(start, slash - start);
    if (name.empty() || name == "." || name == "..") return false;
    start = slash + 1;
  }
  return true;
}

// The manifest's folder, absolute and normal, once for all its lines.
struct Base {
  fs::path path;
  std::string text;  // with a trailing separator

  explicit Base(const fs::path& folder) {
    std::error_code ec;
    fs::path abs = fs::absolute(folder.empty() ? fs::path(".") : folder, ec);  // a manifest in the current folder
    path = (ec ? folder : abs).lexically_normal();
    text = path.string();
    if (text.empty() || text.back() != '/') text += '/';
  }

  std::string resolve(std::string_view file) const {
    if (plain_relative(file) && path.is_absolute()) return text + std::string(file);
    fs::path p(file);
    if (p.is_absolute()) return p.lexically_normal().string();
    return (path / p).lexically_normal().string();
  }
};

bool parse_sprite(const std::vector<std::string_view>& f, const Base& base, SpriteInfo& s) {
  if (f.size() != 12) return false;
  s.name = f[1];
  if (!number(f[3], s.frames) || !number(f[4], s.width) || !number(f[5], s.height) || !number(f[6], s.xorig) ||
      !number(f[7], s.yorig) || !number(f[8], s.bbox.left) || !number(f[9], s.bbox.top) ||
      !number(f[10], s.bbox.right) || !number(f[11], s.bbox.bottom))
    return false;
  if (s.frames < 1 || s.width < 0 || s.height < 0) return false;
  s.file = base.resolve(f[2]);
  return true;
}

bool parse_font(const std::vector<std::string_view>& f, const Base& base, FontInfo& font) {
  if (f.size() != 4) return false;
  font.name = f[1];
  if (!number(f[3], font.size) || font.size < 1) return false;
  font.file = base.resolve(f[2]);
  return true;
}

bool parse_sound(const std::vector<std::string_view>& f, const Base& base, SoundInfo& s) {
  if (f.size() != 4) return false;
  s.name = f[1];
  if (!number(f[3], s.length_ms) || s.length_ms < 0) return false;
  s.file = base.resolve(f[2]);
  return true;
}

}  // namespace

bool AssetManifest::load(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Base base(fs::path(path).parent_path());
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t eol = std::min(rest.find('\n'), rest.size());
    const std::vector<std::string_view> fields = fields_of(rest.substr(0, eol));
    rest.remove_prefix(std::min(eol + 1, rest.size()));
    if (fields.empty() || fields[0].front() == '#') continue;
    if (fields[0] == "sprite") {
      SpriteInfo s;
      if (parse_sprite(fields, base, s)) sprites_[s.name] = std::move(s);
    } else if (fields[0] == "font") {
      FontInfo f;
      if (parse_font(fields, base, f)) fonts_[f.name] = std::move(f);
    } else if (fields[0] == "sound") {
      SoundInfo s;
      if (parse_sound(fields, base, s)) sounds_[s.name] = std::move(s);
    }
  }
  return true;
}

const SpriteInfo* AssetManifest::sprite(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

const FontInfo* AssetManifest::font(const std::string& name) const {
  auto it = fonts_.find(name);
  return it == fonts_.end() ? nullptr : &it->second;
}

const SoundInfo* AssetManifest::sound(const std::string& name) const {
  auto it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

}  // namespace rt
