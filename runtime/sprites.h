#pragma once
// Sprite metadata from the baked manifest, so headless runs hit-test without decoding images.
#include <map>
#include <string>

namespace rt {

struct BBox {
  double left = 0, top = 0, right = 0, bottom = 0;  // relative to the sprite's top-left, inclusive
};

struct SpriteInfo {
  std::string name;
  std::string file;  // PNG strip, frames side by side
  int frames = 1;
  int width = 0, height = 0;  // one frame
  double xorig = 0, yorig = 0;
  BBox bbox;
};

struct FontInfo {
  std::string name;
  std::string file;
  int size = 24;
};

struct SoundInfo {
  std::string name;
  std::string file;
  int length_ms = 0;
};

// Reads "manifest.txt" lines:
//   sprite NAME FILE FRAMES W H XORIG YORIG L T R B
//   font NAME FILE SIZE
//   sound NAME FILE LENGTH_MS
class AssetManifest {
 public:
  bool load(const std::string& path);  // paths in the manifest are relative to its folder
  void add_sprite(SpriteInfo s) { sprites_[s.name] = std::move(s); }
  const SpriteInfo* sprite(const std::string& name) const;
  const FontInfo* font(const std::string& name) const;
  const SoundInfo* sound(const std::string& name) const;
  const std::map<std::string, SpriteInfo>& sprites() const { return sprites_; }
  const std::map<std::string, FontInfo>& fonts() const { return fonts_; }
  const std::map<std::string, SoundInfo>& sounds() const { return sounds_; }

 private:
  std::map<std::string, SpriteInfo> sprites_;
  std::map<std::string, FontInfo> fonts_;
  std::map<std::string, SoundInfo> sounds_;
};

}  // namespace rt
