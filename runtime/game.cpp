#include "runtime/game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rt {

int seconds_to_frames(double seconds, int fps) { return int(std::lround(seconds * fps)); }

Game::Game(Backends b) : b_(std::move(b)), mixer_(*b_.audio), random_(b_.clock) {
  static const AssetManifest empty;
  static NullAdService no_ads;
  if (!b_.assets) b_.assets = &empty;
  if (!b_.ads) b_.ads = &no_ads;
  random_.reseed_from_clock();
}

Game::~Game() = default;

// ---- set-up ----

void Game::register_type(const std::string& name, Factory f) {
  if (type_ids_.count(name)) {  // the first registration stands
    report_name_error(name, "is registered twice");
    return;
  }
  type_ids_[name] = TypeId(type_names_.size());
  type_names_.push_back(name);
  factories_.push_back(std::move(f));
}

TypeId Game::type_id(const std::string& name) const {
  auto it = type_ids_.find(name);
  return it == type_ids_.end() ? -1 : it->second;
}

const std::string& Game::type_name(TypeId t) const {
  static const std::string none;
  return t >= 0 && t < TypeId(type_names_.size()) ? type_names_[t] : none;
}

void Game::add_room(RoomDef r) {
  if (room_by_name_.count(r.name)) {  // the first room of the name stands in the order
    report_name_error(r.name, "is a room added twice");
    return;
  }
  room_by_name_[r.name] = int(rooms_.size());
  rooms_.push_back(std::move(r));
}

void Game::add_timeline(Timeline t) {
  std::string name = t.name;
  timelines_[name] = std::move(t);
}

void Game::set_context(std::unique_ptr<Context> c) {
  context_ = std::move(c);
  state_ = context_ ? &context_->names() : nullptr;
}

void Game::report_name_error(const std::string& name, const std::string& problem) const {
  NameError e{room().name, name, problem};
  if (name_error_)
    name_error_(e);
  else if (e.room.empty())  // set-up, before any room
    std::fprintf(stderr, "velmo: %s %s\n", e.name.c_str(), e.problem.c_str());
  else
    std::fprintf(stderr, "velmo: room %s: %s %s\n", e.room.c_str(), e.name.c_str(), e.problem.c_str());
}

const Timeline* Game::timeline(const std::string& name) const {
  auto it = timelines_.find(name);
  return it == timelines_.end() ? nullptr : &it->second;
}

// ---- running ----

bool Game::start(const std::string& room) {
  if (rooms_.empty()) { RoomDef r; r.name = "empty"; add_room(std::move(r)); }
  int index = 0;
  if (!room.empty()) {
    auto it = room_by_name_.find(room);
    if (it == room_by_name_.end()) {
      report_name_error(room, "is no room");
      return false;
    }
    index = it->second;
  }
  enter_room(index);
  switch_room_if_asked();
  return true;
}

void Game::frame() {
  ++frame_;
  run_phases();
  mixer_.advance_ms(1000.0 / room_fps());
  graveyard_.clear();
}

void Game::run_phases() {
  // A change asked for between frames (the automation interface) takes effect before anything runs.
  if (switch_room_if_asked()) return;
  // Async results first: they reach active instances only, so a paused game ignores them.
  std::vector<AsyncEvent> events;
  events.swap(async_queue_);
  for (std::size_t k = 0; k < events.size(); ++k) {
    for (Instance* i : snapshot()) {
      if (!live(i)) continue;
      i->on_async(events[k]);
      if (!room_change_pending()) continue;
      // Results still queued are not lost with the room: they reach the next one.
      async_queue_.insert(async_queue_.begin(), events.begin() + k + 1, events.end());
      switch_room_if_asked();
      return;
    }
  }
  using Phase = void (Game::*)(const std::vector<Instance*>&);
  static constexpr Phase phases[] = {&Game::run_timers, &Game::run_timelines, &Game::run_pointer,
                                     &Game::run_steps,  &Game::run_motion,    &Game::run_contacts};
  for (Phase p : phases) {
    // Most frames create, destroy and pause nothing: the last phase's snapshot still holds.
    if (snap_roster_ != roster_) {
      fill_snapshot(phase_snap_);
      snap_roster_ = roster_;
    }
    (this->*p)(phase_snap_);
    sweep();
    if (switch_room_if_asked()) return;
  }
  run_draw();
  sweep();
  switch_room_if_asked();
}

std::vector<Instance*> Game::snapshot() const {
  std::vector<Instance*> v;
  fill_snapshot(v);
  return v;
}

void Game::fill_snapshot(std::vector<Instance*>& v) const {
  v.clear();
  v.reserve(list_.size());
  for (const auto& p : list_)
    if (live(p.get())) v.push_back(p.get());
}

void Game::run_timers(const std::vector<Instance*>& snap) {
  // Count every timer down first, then run the expired ones: a timer armed by a handler of this phase
  // starts counting in the next frame, so a timer set to N always fires N frames later.
  expired_.clear();
  for (Instance* i : snap) {
    if (!live(i)) continue;
    for (int t = 0; t < kTimers; ++t) {
      if (i->timer[t] <= 0 || --i->timer[t] > 0) continue;
      i->timer[t] = -1;  // off before the handler, so it may re-arm itself
      expired_.push_back({i, t});
    }
  }
  for (std::size_t k = 0; k < expired_.size(); ++k) {
    auto [i, t] = expired_[k];
    if (i->destroyed_) continue;
    if (!i->active_) {
      i->timer[t] = 1;  // deactivated meanwhile: it fires once reactivated
      continue;
    }
    i->on_timer(t);
    if (!room_change_pending()) continue;
    // A persistent instance outlives the room: its other expired timers fire in the next frame.
    for (std::size_t r = k + 1; r < expired_.size(); ++r)
      if (expired_[r].first->persistent && !expired_[r].first->destroyed_) expired_[r].first->timer[expired_[r].second] = 1;
    return;
  }
}

void Game::run_timelines(const std::vector<Instance*>& snap) {
  for (Instance* i : snap) {
    if (!live(i) || !i->timeline || !i->timeline_running) continue;
    const Timeline* tl = i->timeline;
    double from = i->timeline_position;
    double to = from + i->timeline_speed;
    i->timeline_position = to;
    // Moments in [from, to) run in order; the handler may move or stop the timeline.
    for (auto it = tl->moments.lower_bound(int(std::ceil(from))); it != tl->moments.end() && it->first < to; ++it) {
      it->second(*i);
      if (room_change_pending() || !live(i) || i->timeline != tl) break;
    }
    if (room_change_pending()) return;
    if (live(i) && i->timeline == tl && i->timeline_loop && !tl->moments.empty() &&
        i->timeline_position > tl->moments.rbegin()->first)
      i->timeline_position = 0;
  }
}

void Game::run_pointer(const std::vector<Instance*>& snap) {
  pointer_now_.swap(pointer_queue_);
  pointer_queue_.clear();
  for (const PointerEvent& e : pointer_now_) {
    // Every active instance under the pointer gets it, not only the topmost.
    hit_.clear();
    for (Instance* i : snap)
      if (live(i) && i->contains(e.x, e.y)) hit_.push_back(i);
    for (Instance* i : hit_) {
      if (!live(i)) continue;
      e.press ? i->on_press() : i->on_release();
      if (room_change_pending()) break;
    }
    if (room_change_pending()) break;
  }
  pointer_now_.clear();
}

void Game::run_steps(const std::vector<Instance*>& snap) {
  for (Instance* i : snap) {
    if (!live(i)) continue;
    i->on_step();
    if (room_change_pending()) return;
  }
}

void Game::run_motion(const std::vector<Instance*>& snap) {
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  for (Instance* i : snap) {
    if (!live(i)) continue;
    if (i->speed != 0) {
      i->x += i->speed * std::cos(i->direction * kRad);
      i->y -= i->speed * std::sin(i->direction * kRad);
    }
    if (i->image_speed != 0 && i->sprite && i->sprite->frames > 0) {
      i->image_index += i->image_speed;
      double n = i->sprite->frames;
      if (i->image_index >= n || i->image_index < 0) i->image_index -= std::floor(i->image_index / n) * n;
    }
  }
}

void Game::run_contacts(const std::vector<Instance*>& snap) {
  for (Instance* i : snap) {
    if (!live(i) || i->contacts_.empty()) continue;
    for (Instance* o : snap) {
      if (o == i || !live(o)) continue;
      if (std::find(i->contacts_.begin(), i->contacts_.end(), o->type_) == i->contacts_.end()) continue;
      if (!i->overlaps(*o)) continue;
      i->on_contact(*o);
      if (room_change_pending()) return;
      if (!live(i)) break;
    }
  }
}

void Game::run_draw() {
  draw_order_.clear();
  for (const auto& p : list_)
    if (live(p.get()) && p->visible) draw_order_.push_back({p->depth, draw_order_.size(), p.get()});
  sort_draw_order();
  Canvas& c = canvas();
  c.set_background(room().background);
  c.begin_frame(room().width, room().height);
  for (const Drawn& d : draw_order_)
    if (live(d.instance)) d.instance->on_draw();
  for (const Drawn& d : draw_order_)
    if (live(d.instance)) d.instance->on_draw_screen();
  c.end_frame();
}

// Deepest first, and in creation order within a depth. A room uses a handful of depths, so a counting sort
// into buffers kept from frame to frame orders thousands of instances in one pass and allocates nothing.
void Game::sort_draw_order() {
  const auto deeper_first = [](const Drawn& a, const Drawn& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  };
  if (std::is_sorted(draw_order_.begin(), draw_order_.end(), deeper_first)) return;
  constexpr std::size_t kCountedDepths = 32;  // past this many, a comparison sort is the cheaper one
  depths_.clear();
  for (const Drawn& d : draw_order_) {
    auto it = std::find_if(depths_.begin(), depths_.end(), [&](const auto& e) { return e.first == d.depth; });
    if (it != depths_.end()) {
      ++it->second;
      continue;
    }
    if (depths_.size() == kCountedDepths) {
      std::sort(draw_order_.begin(), draw_order_.end(), deeper_first);
      return;
    }
    depths_.push_back({d.depth, 1});
  }
  std::sort(depths_.begin(), depths_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::size_t start = 0;
  for (auto& entry : depths_) {  // each depth's count becomes where its run starts
    const std::size_t count = entry.second;
    entry.second = start;
    start += count;
  }
  draw_sorted_.resize(draw_order_.size());
  for (const Drawn& d : draw_order_) {
    auto it = std::find_if(depths_.begin(), depths_.end(), [&](const auto& e) { return e.first == d.depth; });
    draw_sorted_[it->second++] = d;
  }
  draw_order_.swap(draw_sorted_);
}

void Game::sweep() {
  if (!sweep_needed_) return;
  sweep_needed_ = false;
  ++roster_;
  for (auto& p : list_)
    if (p->destroyed_) graveyard_.push_back(std::move(p));
  list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
}

// ---- rooms ----

const RoomDef& Game::room() const {
  static const RoomDef none;
  return room_index_ < 0 ? none : rooms_[room_index_];
}

bool Game::goto_room(const std::string& name) {
  auto it = room_by_name_.find(name);
  if (it == room_by_name_.end()) {
    report_name_error(name, "is no room");
    return false;
  }
  pending_room_ = it->second;
  return true;
}

bool Game::goto_next() {
  if (room_index_ + 1 >= int(rooms_.size())) return false;
  pending_room_ = room_index_ + 1;
  return true;
}

bool Game::goto_previous() {
  if (room_index_ <= 0) return false;
  pending_room_ = room_index_ - 1;
  return true;
}

bool Game::switch_room_if_asked() {
  if (pending_room_ < 0) return false;
  // Room start or creation code may ask again; a bounded loop keeps a ping-pong from hanging.
  for (int guard = 0; pending_room_ >= 0 && guard < 16; ++guard) {
    int target = pending_room_;
    leave_room();
    pending_room_ = -1;
    enter_room(target);
  }
  pending_room_ = -1;
  return true;
}

void Game::leave_room() {
  for (Instance* i : snapshot())
    if (live(i)) i->on_room_end();
  ++roster_;
  for (auto& p : list_)
    if (!p->persistent) graveyard_.push_back(std::move(p));
  list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
  pointer_queue_.clear();
}

void Game::enter_room(int index) {
  room_index_ = index;
  ++roster_;
  // A pause belongs to the room it was made in: whatever survives the change runs again.
  for (auto& p : list_) p->active_ = true;
  for (const Placement& pl : rooms_[index].placements) {
    TypeId t = registered(pl.type);
    if (t < 0) continue;
    // A persistent instance is never created twice.
    bool kept = std::any_of(list_.begin(), list_.end(),
                            [t](const auto& p) { return p->type_ == t && p->persistent && !p->destroyed_; });
    if (kept) continue;
    Instance* i = spawn(t, pl.x, pl.y);
    if (i && pl.code && !i->destroyed_) pl.code(*i);
  }
  for (Instance* i : snapshot())
    if (live(i)) i->on_room_start();
  sweep();
}

// ---- instances ----

Instance* Game::spawn(TypeId t, double x, double y) {
  std::unique_ptr<Instance> p = factories_[t]();
  Instance* i = p.get();
  i->game_ = this;
  i->type_ = t;
  i->id_ = next_id_++;
  i->x = i->xstart = x;
  i->y = i->ystart = y;
  list_.push_back(std::move(p));
  ++roster_;
  i->on_create();
  return i;
}

TypeId Game::registered(const std::string& type) const {
  TypeId t = type_id(type);
  if (t < 0) report_name_error(type, "is no registered type");
  return t;
}

Instance* Game::create(const std::string& type, double x, double y) {
  TypeId t = registered(type);
  return t < 0 ? nullptr : spawn(t, x, y);
}

Instance* Game::change_type(Instance& inst, const std::string& type) {
  TypeId t = registered(type);
  if (t < 0 || inst.destroyed_) return nullptr;
  auto slot = std::find_if(list_.begin(), list_.end(), [&](const auto& p) { return p.get() == &inst; });
  if (slot == list_.end()) return nullptr;
  std::unique_ptr<Instance> p = factories_[t]();
  Instance* n = p.get();
  n->game_ = this;
  n->type_ = t;
  n->id_ = inst.id_;
  n->x = inst.x;
  n->y = inst.y;
  n->xstart = inst.xstart;
  n->ystart = inst.ystart;
  n->active_ = inst.active_;
  // The old object may be running the handler that asked for the change: keep it alive to the frame's end.
  inst.destroyed_ = true;
  graveyard_.push_back(std::move(*slot));
  *slot = std::move(p);
  ++roster_;
  n->on_create();
  return n;
}

std::vector<Instance*> Game::instances(const std::string& type) const {
  std::vector<Instance*> v;
  TypeId t = type.empty() ? -1 : registered(type);
  if (!type.empty() && t < 0) return v;
  for (const auto& p : list_)
    if (live(p.get()) && (t < 0 || p->type_ == t)) v.push_back(p.get());
  return v;
}

std::vector<Instance*> Game::all_instances() const {
  std::vector<Instance*> v;
  for (const auto& p : list_)
    if (!p->destroyed_) v.push_back(p.get());
  return v;
}

Instance* Game::first(const std::string& type) const {
  TypeId t = registered(type);
  for (const auto& p : list_)
    if (live(p.get()) && p->type_ == t) return p.get();
  return nullptr;
}

int Game::count(const std::string& type) const {
  TypeId t = registered(type);
  int n = 0;
  for (const auto& p : list_)
    if (live(p.get()) && p->type_ == t) ++n;
  return n;
}

void Game::destroy_all(const std::string& type) {
  for (Instance* i : instances(type)) i->destroy();
}

void Game::deactivate_all_except(const Instance* keep) {
  ++roster_;
  for (auto& p : list_)
    if (p.get() != keep) p->active_ = false;
}

void Game::activate_all() {
  ++roster_;
  for (auto& p : list_) p->active_ = true;
}

void Game::queue_press(double x, double y) { pointer_queue_.push_back({true, x, y}); }

void Game::queue_release(double x, double y) { pointer_queue_.push_back({false, x, y}); }

void Game::send_async(AsyncEvent e) { async_queue_.push_back(std::move(e)); }

}  // namespace rt
