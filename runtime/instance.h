#pragma once
// An instance of an object type: position, image, timers, motion, and handlers the frame loop calls.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "runtime/sprites.h"
#include "runtime/value.h"

namespace rt {

class Game;
class Canvas;
struct Timeline;
using TypeId = int;

constexpr int kTimers = 12;

class Instance {
 public:
  virtual ~Instance() = default;

  // Handlers, in the order the frame loop calls them. Defaults do nothing, except drawing,
  // which draws the instance's own sprite; overrides never call the base.
  virtual void on_create() {}
  virtual void on_destroy() {}
  virtual void on_async(const AsyncEvent&) {}
  virtual void on_timer(int /*index*/) {}
  virtual void on_press() {}
  virtual void on_release() {}
  virtual void on_step() {}
  virtual void on_contact(Instance& /*other*/) {}
  virtual void on_draw() { draw_self(); }
  virtual void on_draw_screen() {}
  virtual void on_room_start() {}
  virtual void on_room_end() {}

  // Built-in state.
  double x = 0, y = 0;
  double xstart = 0, ystart = 0;
  const SpriteInfo* sprite = nullptr;
  const SpriteInfo* mask = nullptr;  // collision shape; the sprite's own box when null
  double image_index = 0;
  double image_speed = 0;  // frames per frame; nothing animates unless asked
  double image_xscale = 1, image_yscale = 1;
  double image_angle = 0;
  double image_alpha = 1;
  int depth = 0;  // larger draws first (further back)
  bool visible = true;
  bool persistent = false;  // survives room changes
  double speed = 0;      // pixels per frame
  double direction = 0;  // degrees, 0 right, 90 up
  std::array<int, kTimers> timer{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // -1 off

  // Timeline bound to this instance; it advances only while the instance is active.
  const Timeline* timeline = nullptr;
  double timeline_position = 0;
  double timeline_speed = 1;
  bool timeline_running = false;
  bool timeline_loop = false;

  Game& game() const { return *game_; }
  Canvas& canvas() const;
  TypeId type() const { return type_; }
  const std::string& type_name() const;
  long id() const { return id_; }
  bool active() const { return active_; }
  bool destroyed() const { return destroyed_; }

  void destroy();  // runs on_destroy now; the instance is gone after the current phase
  void set_sprite(const std::string& name);  // null, and reported, when the manifest does not know it
  void set_mask(const std::string& name);
  bool has_box() const { return (mask ? mask : sprite) != nullptr; }
  BBox box() const;  // room coordinates, inclusive
  bool contains(double px, double py) const;
  std::pair<double, double> centre() const;  // of the box; the position when there is no box
  bool overlaps(const Instance& other) const;
  Instance* overlapping(const std::string& type) const;  // first active instance of that type over me
  void listen_contact(const std::string& type);          // on_contact runs for overlaps with this type
  int frame() const;                                      // image_index as a whole frame
  void draw_self();

 private:
  friend class Game;
  const SpriteInfo* known_sprite(const std::string& name) const;  // null, and reported, for an unknown name
  Game* game_ = nullptr;
  TypeId type_ = -1;
  long id_ = 0;
  bool active_ = true;
  bool destroyed_ = false;
  std::vector<TypeId> contacts_;
};

}  // namespace rt
