#include "runtime/sprites.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rt {

namespace {

namespace fs = std::filesystem;

std::string resolve(const fs::path& base, const std::string& file) {
  fs::path p(file);
  if (p.is_absolute()) return p.lexically_normal().string();
  std::error_code ec;
  fs::path abs = fs::absolute(base / p, ec);
  return (ec ? base / p : abs).lexically_normal().string();
}

// True when the whole line was read and nothing is left after the last field.
bool complete(std::istringstream& in) {
  if (in.fail()) return false;
  std::string rest;
  return !(in >> rest);
}

bool parse_sprite(std::istringstream& in, const fs::path& base, SpriteInfo& s) {
  in >> s.name >> s.file >> s.frames >> s.width >> s.height >> s.xorig >> s.yorig >> s.bbox.left >> s.bbox.top >>
      s.bbox.right >> s.bbox.bottom;
  if (!complete(in) || s.frames < 1 || s.width < 0 || s.height < 0) return false;
  s.file = resolve(base, s.file);
  return true;
}

bool parse_font(std::istringstream& in, const fs::path& base, FontInfo& f) {
  in >> f.name >> f.file >> f.size;
  if (!complete(in) || f.size < 1) return false;
  f.file = resolve(base, f.file);
  return true;
}

bool parse_sound(std::istringstream& in, const fs::path& base, SoundInfo& s) {
  in >> s.name >> s.file >> s.length_ms;
  if (!complete(in) || s.length_ms < 0) return false;
  s.file = resolve(base, s.file);
  return true;
}

}  // namespace

bool AssetManifest::load(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path);
  if (!in) return false;
  const fs::path base = fs::path(path).parent_path();
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind;
    if (!(fields >> kind) || kind.front() == '#') continue;
    if (kind == "sprite") {
      SpriteInfo s;
      if (parse_sprite(fields, base, s)) sprites_[s.name] = std::move(s);
    } else if (kind == "font") {
      FontInfo f;
      if (parse_font(fields, base, f)) fonts_[f.name] = std::move(f);
    } else if (kind == "sound") {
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
