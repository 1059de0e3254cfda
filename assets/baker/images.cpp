#include "assets/baker/images.h"

#include <SDL.h>
#include <SDL_image.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

extern char** environ;

namespace bake {
namespace {

constexpr int kGlyphMargin = 2;  // pixels of clear space around a glyph's ink

std::filesystem::path temporary_for(const std::filesystem::path& path) { return path.string() + ".tmp"; }

bool replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return !ec;
}

struct FreeType {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeType() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

}  // namespace

PixelBox opaque_box(const Image& strip, int frames) {
  const int fw = frames > 0 ? strip.width / frames : strip.width;
  PixelBox box{fw, strip.height, -1, -1};
  for (int y = 0; y < strip.height; ++y) {
    for (int x = 0; x < fw * frames; ++x) {
      if (strip.alpha(x, y) == 0) continue;
      const int fx = x % fw;
      box.left = std::min(box.left, fx);
      box.right = std::max(box.right, fx);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  if (box.right < 0) return {0, 0, std::max(fw - 1, 0), std::max(strip.height - 1, 0)};
  return box;
}

bool load_png(const std::filesystem::path& path, Image& image) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&image.rgba[static_cast<std::size_t>(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return true;
}

bool save_png(const std::filesystem::path& path, const Image& image) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const auto tmp = temporary_for(path);
  const bool saved = IMG_SavePNG(s, tmp.c_str()) == 0;
  SDL_FreeSurface(s);
  return saved && replace(tmp, path);
}

std::string rasterise_svg(const std::filesystem::path& svg, const std::filesystem::path& png) {
  const auto tmp = temporary_for(png);
  const std::string out = tmp.string(), in = svg.string();
  const char* argv[] = {"rsvg-convert", "--format", "png", "--output", out.c_str(), in.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
    return "cannot run rsvg-convert (install librsvg2-bin)";
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::filesystem::remove(tmp);
    return "rsvg-convert failed";
  }
  return replace(tmp, png) ? "" : "cannot write " + png.string();
}

std::string render_glyph(const std::filesystem::path& font, const std::string& glyph_name, int size_px,
                         std::uint32_t colour, Glyph& out) {
  FreeType ft;
  if (FT_Init_FreeType(&ft.library) || FT_New_Face(ft.library, font.c_str(), 0, &ft.face))
    return "cannot open the font " + font.string();
  if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(size_px))) return "cannot size the font";
  const FT_UInt index = FT_Get_Name_Index(ft.face, glyph_name.c_str());
  if (index == 0) return "no glyph '" + glyph_name + "' in " + font.filename().string();
  // Unhinted, so shapes and positions stay true to the design at every size.
  if (FT_Load_Glyph(ft.face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
      FT_Render_Glyph(ft.face->glyph, FT_RENDER_MODE_NORMAL))
    return "cannot render the glyph '" + glyph_name + "'";
  const FT_GlyphSlot slot = ft.face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  Image& img = out.image;
  img.width = static_cast<int>(bm.width) + 2 * kGlyphMargin;
  img.height = static_cast<int>(bm.rows) + 2 * kGlyphMargin;
  img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
      p[0] = (colour >> 16) & 0xff;
      p[1] = (colour >> 8) & 0xff;
      p[2] = colour & 0xff;
    }
  }
  for (unsigned row = 0; row < bm.rows; ++row)
    for (unsigned col = 0; col < bm.width; ++col)
      img.rgba[((row + kGlyphMargin) * static_cast<std::size_t>(img.width) + col + kGlyphMargin) * 4 + 3] =
          bm.buffer[row * bm.pitch + col];
  out.pen_x = kGlyphMargin - slot->bitmap_left;
  out.pen_y = kGlyphMargin + slot->bitmap_top;
  return "";
}

}  // namespace bake
