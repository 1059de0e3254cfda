#include "runtime/headless/recording_canvas.h"

namespace rt {

void RecordingCanvas::begin_frame(int, int) { current_.clear(); }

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

bool RecordingCanvas::capture_png(const std::string& path) {
  if (fail_capture) return false;
  captures.push_back(path);
  return true;
}

ImageId RecordingCanvas::load_png(const std::string& path) {
  loads.push_back(path);
  if (fail_load) return -1;
  ++images_held;
  return next_image_++;
}

void RecordingCanvas::free_image(ImageId id) {
  frees.push_back(id);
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
