/*
 * Turns drawing calls into records a test can inspect. Between begin_frame and end_frame each call
 * appends a record with a copy of the drawing state; end_frame publishes the list, and the queries
 * search only that published frame. PNG and image calls only log their arguments, hand out ids or
 * fixed bytes, and answer failure when a fail flag is set.
 */
#include "runtime/headless/recording_canvas.h"

namespace rt {

void RecordingCanvas::begin_frame(int room_w, int room_h) {
  current_.clear();
  width_ = room_w;
  height_ = room_h;
}

// The swap leaves the older frame in current_, so begin_frame has to clear it before new calls are
// recorded.
void RecordingCanvas::end_frame() { shown_.swap(current_); }

void RecordingCanvas::sprite(const SpriteDraw& d) {
  DrawCall c;
  c.kind = DrawCall::Sprite;
  c.state = state;
  c.what = d.sprite ? d.sprite->name : std::string();
  c.frame = d.frame;
  c.x = d.x;
  c.y = d.y;
  c.xscale = d.xscale;
  c.yscale = d.yscale;
  c.angle = d.angle;
  c.alpha = d.alpha;
  current_.push_back(c);
}

void RecordingCanvas::text(double x, double y, const std::string& s, double angle, double scale) {
  DrawCall c;
  c.kind = DrawCall::Text;
  c.state = state;
  c.what = s;
  c.x = x;
  c.y = y;
  c.angle = angle;
  c.xscale = c.yscale = scale;
  c.alpha = state.alpha;
  current_.push_back(c);
}

void RecordingCanvas::rect(double x1, double y1, double x2, double y2, bool outline) {
  DrawCall c;
  c.kind = DrawCall::Rect;
  c.state = state;
  c.x = x1;
  c.y = y1;
  c.x2 = x2;
  c.y2 = y2;
  c.outline = outline;
  c.alpha = state.alpha;
  current_.push_back(c);
}

void RecordingCanvas::image(ImageId id, double x, double y) {
  DrawCall c;
  c.kind = DrawCall::Image;
  c.state = state;
  c.image = id;
  c.x = x;
  c.y = y;
  current_.push_back(c);
}

std::string RecordingCanvas::png_head(unsigned width, unsigned height) {
  // The explicit length keeps the zero bytes, where a plain C string would end: 8 of signature, 4
  // of chunk length, 4 of chunk type.
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // Big-endian, as PNG stores its sizes: 1024 becomes the bytes 0, 0, 4, 0.
  for (unsigned v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xFF);
  return s + std::string("\x08\x02\0\0\0", 5);
}

std::string RecordingCanvas::shown_png() {
  if (fail_capture) return {};
  ++frames_encoded;
  return picture.empty() ? png_head(unsigned(width_), unsigned(height_)) : picture;
}

bool RecordingCanvas::capture_png(const std::string& path) {
  if (fail_capture) return false;
  captures.push_back(path);
  return true;
}

ImageId RecordingCanvas::decode_png(const std::string& bytes) {
  decoded.push_back(bytes);
  if (fail_load) return -1;
  ++images_held;
  return next_image_++;
}

void RecordingCanvas::free_image(ImageId id) {
  frees.push_back(id);
  // A failed decode's -1 is logged but leaves images_held alone, since decode_png did not count
  // it.
  if (id >= 0) --images_held;
}

std::vector<DrawCall> RecordingCanvas::texts(const std::string& s) const {
  std::vector<DrawCall> out;
  for (const auto& c : shown_)
    if (c.kind == DrawCall::Text && c.what == s) out.push_back(c);
  return out;
}

std::vector<DrawCall> RecordingCanvas::sprites(const std::string& name) const {
  std::vector<DrawCall> out;
  for (const auto& c : shown_)
    if (c.kind == DrawCall::Sprite && c.what == name) out.push_back(c);
  return out;
}

}  // namespace rt
