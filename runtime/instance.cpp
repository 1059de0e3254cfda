/*
 * Gives an instance its geometry, sprite lookup, drawing and destruction, leaning on its Game for
 * services and shared bookkeeping. The hit and overlap tests all go through box(), which is
 * computed afresh from position and scale, so moving an instance takes effect at once.
 */
#include "runtime/instance.h"

#include <algorithm>
#include <cmath>

#include "runtime/game.h"

namespace rt {

Canvas& Instance::canvas() const { return game_->canvas(); }

const std::string& Instance::type_name() const { return game_->type_name(type_); }

void Instance::destroy() {
  if (destroyed_) return;
  // Set before on_destroy runs, so a destroy() made from inside the handler returns at once
  // instead of running it again.
  destroyed_ = true;
  ++game_->roster_;
  on_destroy();
  game_->sweep_needed_ = true;
}

void Instance::set_sprite(const std::string& name) { sprite = known_sprite(name); }

void Instance::set_mask(const std::string& name) { mask = known_sprite(name); }

const SpriteInfo* Instance::known_sprite(const std::string& name) const {
  const SpriteInfo* s = game_->assets().sprite(name);
  if (!s) game_->report_name_error(name, "is no sprite");
  return s;
}

BBox Instance::box() const {
  const SpriteInfo* s = mask ? mask : sprite;
  if (!s) return BBox{x, y, x - 1, y - 1};  // empty
  // The box is scaled about the origin; rotation is not applied to the box.
  double l = (s->bbox.left - s->xorig) * image_xscale;
  // The + 1 makes the right edge exclusive while scaling, and the return takes 1 off again.
  // Columns 0 to 31 with origin 16 at scale 2 span -32 to 32, giving x - 32 to x + 31, which is 64
  // pixels.
  double r = (s->bbox.right + 1 - s->xorig) * image_xscale;
  double t = (s->bbox.top - s->yorig) * image_yscale;
  double b = (s->bbox.bottom + 1 - s->yorig) * image_yscale;
  // A negative scale mirrors the box and swaps its edges; the tests need left <= right.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return BBox{x + l, y + t, x + r - 1, y + b - 1};
}

bool Instance::contains(double px, double py) const {
  if (!has_box()) return false;
  BBox b = box();
  return px >= b.left && px <= b.right && py >= b.top && py <= b.bottom;
}

std::pair<double, double> Instance::centre() const {
  if (!has_box()) return {x, y};
  BBox b = box();
  return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

bool Instance::overlaps(const Instance& o) const {
  if (!has_box() || !o.has_box()) return false;
  BBox a = box(), b = o.box();
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

Instance* Instance::overlapping(const std::string& type) const {
  for (Instance* o : game_->instances(type))
    if (o != this && overlaps(*o)) return o;
  return nullptr;
}

void Instance::listen_contact(const std::string& type) {
  TypeId t = game_->registered(type);
  // Each type is kept once, however often it is asked for; an unknown name adds nothing.
  if (t >= 0 && std::find(contacts_.begin(), contacts_.end(), t) == contacts_.end()) contacts_.push_back(t);
}

int Instance::frame() const {
  if (!sprite || sprite->frames <= 0) return int(std::floor(image_index));
  int f = int(std::floor(image_index)) % sprite->frames;
  // C++ remainders keep the sign, so index -1 of 4 frames gives -1 and wraps to 3.
  return f < 0 ? f + sprite->frames : f;
}

void Instance::draw_self() {
  if (!sprite) return;
  SpriteDraw d;
  d.sprite = sprite;
  d.frame = frame();
  d.x = x;
  d.y = y;
  d.xscale = image_xscale;
  d.yscale = image_yscale;
  d.angle = image_angle;
  d.alpha = image_alpha;
  canvas().sprite(d);
}

}  // namespace rt
