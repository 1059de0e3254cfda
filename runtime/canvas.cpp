/*
 * Moves whole PNG images between files and the drawing backend, which encodes and decodes them;
 * failures come back as false or -1.
 */
#include "runtime/canvas.h"

#include <fstream>
#include <iterator>

#include "runtime/storage.h"

namespace rt {

bool Canvas::capture_png(const std::string& path) {
  if (path.empty()) return false;
  const std::string png = shown_png();
  return !png.empty() && put_whole_file(path, png).empty();
}

ImageId Canvas::load_png(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  return decode_png(std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace rt
