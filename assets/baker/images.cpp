/*
 * Does the picture work of baking: loads PNGs as RGBA, saves them in a form that decodes quickly,
 * finds the box of visible pixels, and makes images from SVG files and font glyphs. SVGs go
 * through the external rsvg-convert program, glyphs through FreeType inside this process. Files
 * are written under a temporary name and then renamed, so a failed write leaves the earlier
 * picture in place. Failures come back as false or as a message, where an empty message means
 * success.
 */
#include "assets/baker/images.h"

#include <SDL.h>
#include <SDL_image.h>
#include <ft2build.h>
#include <png.h>
#include FT_FREETYPE_H
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

// POSIX leaves this declaration to the program. It is passed on so that rsvg-convert runs with
// this process's environment.
extern char** environ;

namespace bake {
namespace {

constexpr int kGlyphMargin = 2;  // pixels of clear space around a glyph's ink
constexpr int kPngDeflateLevel = 3;  // of zlib's 0-9: inflates fastest of all, within a fifth of the smallest size

// Kept in the target's own folder, because a rename cannot cross file systems. Two writers of one
// target would share this name, so each output needs a single writer.
std::filesystem::path temporary_for(const std::filesystem::path& path) { return path.string() + ".tmp"; }

bool replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return !ec;
}

// Rows unfiltered and deflated at a fast level: the game decodes such a file several times faster than
// one with adaptive row filters (undoing them costs more than inflating), at about the same size.
// Nothing with a destructor lives in here: libpng reports errors by longjmp.
bool write_png_rows(std::FILE* file, int width, int height, bool opaque, const std::uint8_t* const* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // An error in a later libpng call jumps back to this setjmp, which then returns non-zero, so
  // this branch cleans up for the whole function. The file stays open for the caller to close.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, kPngDeflateLevel);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Cleans up on each early return of render_glyph. The face goes first, because closing the library
// also destroys its faces.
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
  // Starts inside out, so the first visible pixel sets all four sides, and a right side still at
  // -1 means that none was found.
  PixelBox box{fw, strip.height, -1, -1};
  for (int y = 0; y < strip.height; ++y) {
    for (int x = 0; x < fw * frames; ++x) {
      if (strip.alpha(x, y) == 0) continue;
      // Folds all frames onto one: in a strip of two 10-pixel frames, ink at x 3 and x 17 gives
      // left 3 and right 7.
      const int fx = x % fw;
      box.left = std::min(box.left, fx);
      box.right = std::max(box.right, fx);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  // A fully transparent strip gets the whole frame as its box.
  if (box.right < 0) return {0, 0, std::max(fw - 1, 0), std::max(strip.height - 1, 0)};
  return box;
}

bool load_png(const std::filesystem::path& path, Image& image) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return false;
  // Palette and RGB files become four bytes a pixel in the order R, G, B, A on any byte order,
  // which the alpha indexing relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  // Copied row by row because a surface's pitch may be larger than width * 4, while image.rgba has
  // no padding.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&image.rgba[static_cast<std::size_t>(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return true;
}

bool save_png(const std::filesystem::path& path, const Image& image) {
  const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != pixels * 4) return false;
  // A picture without transparency is kept as RGB, as the rasteriser writes it.
  bool opaque = true;
  // Index 3 is the first pixel's alpha; the loop ends at the first value that is not 255.
  for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
  const int channels = opaque ? 3 : 4;
  std::vector<std::uint8_t> packed;
  if (opaque) {
    packed.resize(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) std::memcpy(&packed[i * 3], &image.rgba[i * 4], 3);
  }
  const std::uint8_t* data = opaque ? packed.data() : image.rgba.data();
  // These point into packed or image.rgba, so neither may change before the rows are written.
  std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) rows[y] = data + static_cast<std::size_t>(y) * image.width * channels;
  const auto tmp = temporary_for(path);
  std::FILE* file = std::fopen(tmp.c_str(), "wb");
  if (!file) return false;
  bool saved = write_png_rows(file, image.width, image.height, opaque, rows.data());
  // fclose stands first so that it runs even after a failed write. It can fail itself, when the
  // last buffered bytes do not fit on the disk.
  saved = std::fclose(file) == 0 && saved;
  if (!saved) {
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return replace(tmp, path);
}

std::string rasterise_svg(const std::filesystem::path& svg, const std::filesystem::path& png) {
  const auto tmp = temporary_for(png);
  // These strings must outlive the call, since argv holds pointers into them. No shell is
  // involved, so paths with spaces need no quoting.
  const std::string out = tmp.string(), in = svg.string();
  const char* argv[] = {"rsvg-convert", "--format", "png", "--output", out.c_str(), in.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
    return "cannot run rsvg-convert (install librsvg2-bin)";
  int status = 0;
  // A signal can interrupt the wait before the child is done, so it is repeated.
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
  // FreeType returns 0 for success, so any non-zero result leads to the error.
  if (FT_Init_FreeType(&ft.library) || FT_New_Face(ft.library, font.c_str(), 0, &ft.face))
    return "cannot open the font " + font.string();
  if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(size_px))) return "cannot size the font";
  const FT_UInt index = FT_Get_Name_Index(ft.face, glyph_name.c_str());
  // Index 0 is the font's missing-glyph shape, which would otherwise be drawn for a misspelt name.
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
  // The colour fills the clear pixels too, so that smooth scaling does not blend black into the
  // edges; only alpha carries the shape.
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
      p[0] = (colour >> 16) & 0xff;
      p[1] = (colour >> 8) & 0xff;
      p[2] = colour & 0xff;
    }
  }
  // The glyph's coverage becomes alpha, moved in by the margin: its pixel (0, 0) lands at (2, 2).
  for (unsigned row = 0; row < bm.rows; ++row)
    for (unsigned col = 0; col < bm.width; ++col)
      img.rgba[((row + kGlyphMargin) * static_cast<std::size_t>(img.width) + col + kGlyphMargin) * 4 + 3] =
          bm.buffer[row * bm.pitch + col];
  // The pen position in image pixels, with y counted down from the top. A bitmap_left of 3 and a
  // bitmap_top of 20 give (-1, 22), so the pen may lie outside the image.
  out.pen_x = kGlyphMargin - slot->bitmap_left;
  out.pen_y = kGlyphMargin + slot->bitmap_top;
  return "";
}

}  // namespace bake
