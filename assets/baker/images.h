#pragma once
// Sprite images: SVG rasterising, Emmentaler glyphs, opaque bounding boxes, PNG files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bake {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // row-major, 4 bytes a pixel, straight alpha

  std::uint8_t alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
};

struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive, relative to a frame's top-left
};

// Union over the frames of a horizontal strip of the pixels with alpha > 0; the whole frame when none is.
PixelBox opaque_box(const Image& strip, int frames);

bool load_png(const std::filesystem::path& path, Image& image);
// Atomic (a temporary file, then a rename); RGB when every pixel is opaque, else RGBA; fast to decode.
bool save_png(const std::filesystem::path& path, const Image& image);

// Runs rsvg-convert; returns an error message, empty on success.
std::string rasterise_svg(const std::filesystem::path& svg, const std::filesystem::path& png);

struct Glyph {
  Image image;
  double pen_x = 0, pen_y = 0;  // the font's reference point (left end of the baseline) in the image
};

// Renders a named glyph at an em of size_px pixels in colour 0xRRGGBB, cropped to its ink plus a margin.
// Returns an error message, empty on success.
std::string render_glyph(const std::filesystem::path& font, const std::string& glyph_name, int size_px,
                         std::uint32_t colour, Glyph& out);

}  // namespace bake
