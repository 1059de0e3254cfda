#pragma once
// The engine: object types, rooms and the room order, instances, the frame loop, and the services.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/canvas.h"
#include "runtime/instance.h"
#include "runtime/mixer.h"
#include "runtime/services.h"
#include "runtime/sprites.h"
#include "runtime/storage.h"
#include "runtime/value.h"

namespace rt {

// Every time given in seconds becomes frames by this one rule: seconds times the frame rate, rounded to
// the nearest frame, halves away from zero (at 60 fps a quarter second is 15 frames, an eighth 8).
int seconds_to_frames(double seconds, int fps);

struct Placement {
  std::string type;
  double x = 0, y = 0;
  std::function<void(Instance&)> code;  // the room's per-instance creation code, run after on_create
};

// A placement whose creation code is written against the placed class: the cast happens once, here,
// and an instance of another class is reported as an error of the room instead of being skipped.
template <class T>
Placement place(std::string type, double x, double y, std::function<void(T&)> setup);

struct RoomDef {
  std::string name;
  int width = 1024, height = 768, fps = 60;
  Colour background = kWhite;
  std::vector<Placement> placements;
};

// Moments that run code on the instance that plays the timeline.
struct Timeline {
  std::string name;
  std::map<int, std::function<void(Instance&)>> moments;
};

// The game's shared state as seen by the automation interface: every global by its name.
class StateTable {
 public:
  virtual ~StateTable() = default;
  virtual std::optional<Value> get(const std::string& name) const = 0;
  virtual bool set(const std::string& name, const Value& v) = 0;
};

// What the game keeps beside the engine (its shared state and the name table over it). The installing
// code creates one and hands it to its Game, so two games in one process share nothing.
class Context {
 public:
  virtual ~Context() = default;
  virtual StateTable& names() = 0;
};

// A name that nobody registered (a type to create, change into, query or listen for contacts with, a room to
// start in or go to, a sprite), a name registered twice, or an instance that is not of the class its creation
// code or query expects. `room` is the room being run or entered; empty at set-up.
struct NameError {
  std::string room, name, problem;
};
using NameErrorHandler = std::function<void(const NameError&)>;

struct Backends {
  Canvas* canvas = nullptr;
  AudioBackend* audio = nullptr;
  FileStore* store = nullptr;
  AdService* ads = nullptr;
  const AssetManifest* assets = nullptr;
  Random::Clock clock;  // the engine's clock, for reseeding; real time unless a seed is given
};

class Game {
 public:
  using Factory = std::function<std::unique_ptr<Instance>()>;

  explicit Game(Backends b);
  ~Game();

  // Set-up.
  void register_type(const std::string& name, Factory f);
  template <class T>
  void register_type(const std::string& name) {
    register_type(name, [] { return std::make_unique<T>(); });
  }
  TypeId type_id(const std::string& name) const;  // -1 when unknown
  const std::string& type_name(TypeId t) const;
  void add_room(RoomDef r);  // appended to the room order
  void add_timeline(Timeline t);
  const Timeline* timeline(const std::string& name) const;
  void set_state(StateTable* s) { state_ = s; }
  StateTable* state() const { return state_; }
  // The game's own context; its name table becomes the state table.
  void set_context(std::unique_ptr<Context> c);
  Context& context() const { return *context_; }
  // Unknown names: one line on standard error unless a handler is set (the tests make it a failure).
  void on_name_error(NameErrorHandler h) { name_error_ = std::move(h); }
  void report_name_error(const std::string& name, const std::string& problem) const;

  // Running.
  // Enters the first room of the order, or the named one; false, and reported, for an unknown room.
  bool start(const std::string& room = {});
  void frame();                              // one frame; the only way time passes
  long frame_count() const { return frame_; }

  // Rooms.
  const RoomDef& room() const;  // before start, an empty room of the default size
  const std::string& room_name() const { return room().name; }
  int room_fps() const { return room().fps; }
  int frames(double seconds) const { return seconds_to_frames(seconds, room_fps()); }
  bool has_room(const std::string& name) const { return room_by_name_.count(name) > 0; }
  const std::vector<RoomDef>& rooms() const { return rooms_; }
  // Requests take effect when the running handler returns; the later request wins.
  bool goto_room(const std::string& name);  // false, and reported, for an unknown room
  bool goto_next();                          // false in the last room: the order does not wrap
  bool goto_previous();                      // false in the first room
  bool room_change_pending() const { return pending_room_ >= 0; }

  // Instances.
  Instance* create(const std::string& type, double x, double y);  // null, and reported, for an unknown type
  Instance* change_type(Instance& inst, const std::string& type);  // same place, new type's on_create
  // create() for a type whose class the caller relies on; another class is reported and answers null.
  template <class T>
  T* create_as(const std::string& type, double x, double y);
  std::vector<Instance*> instances(const std::string& type = {}) const;  // active, in creation order
  std::vector<Instance*> all_instances() const;                          // active or not
  Instance* first(const std::string& type) const;
  // instances() and first() for a type whose class the caller relies on: the cast happens here, and an
  // instance of another class is reported and left out.
  template <class T>
  std::vector<T*> all_of(const std::string& type) const;
  template <class T>
  T* first_of(const std::string& type) const;
  int count(const std::string& type) const;
  void destroy_all(const std::string& type);
  void deactivate_all_except(const Instance* keep);
  void activate_all();

  // Input and events from the platform; applied in the next frame.
  void queue_press(double x, double y);
  void queue_release(double x, double y);
  void send_async(AsyncEvent e);

  // Services.
  Canvas& canvas() { return *b_.canvas; }
  Mixer& mixer() { return mixer_; }
  FileStore& store() { return *b_.store; }
  AdService& ads() { return *b_.ads; }
  Random& random() { return random_; }
  const AssetManifest& assets() const { return *b_.assets; }

 private:
  friend class Instance;
  struct PointerEvent {
    bool press;
    double x, y;
  };
  void run_phases();
  std::vector<Instance*> snapshot() const;
  void fill_snapshot(std::vector<Instance*>& v) const;
  bool live(const Instance* i) const { return i && !i->destroyed_ && i->active_; }
  Instance* spawn(TypeId t, double x, double y);
  TypeId registered(const std::string& type) const;  // type_id(), reporting an unknown name
  void sweep();
  bool switch_room_if_asked();
  void enter_room(int index);
  void leave_room();
  void run_timers(const std::vector<Instance*>& snap);
  void run_timelines(const std::vector<Instance*>& snap);
  void run_pointer(const std::vector<Instance*>& snap);
  void run_steps(const std::vector<Instance*>& snap);
  void run_motion(const std::vector<Instance*>& snap);
  void run_contacts(const std::vector<Instance*>& snap);
  void run_draw();
  void sort_draw_order();

  Backends b_;
  Mixer mixer_;
  Random random_;
  StateTable* state_ = nullptr;
  std::unique_ptr<Context> context_;
  NameErrorHandler name_error_;
  std::vector<std::string> type_names_;
  std::vector<Factory> factories_;
  std::unordered_map<std::string, TypeId> type_ids_;  // looked up at every creation
  std::vector<RoomDef> rooms_;
  std::map<std::string, int> room_by_name_;
  std::map<std::string, Timeline> timelines_;
  std::vector<std::unique_ptr<Instance>> list_;      // creation order
  std::vector<std::unique_ptr<Instance>> graveyard_;  // freed at the end of the frame
  std::vector<Instance*> phase_snap_;               // reused by every phase, so a frame allocates nothing
  std::vector<std::pair<Instance*, int>> expired_;  // timers that reached 0 this frame
  std::vector<PointerEvent> pointer_queue_;
  // Kept from frame to frame like the snapshot, for the same reason.
  struct Drawn {
    int depth;
    std::size_t order;
    Instance* instance;
  };
  std::vector<PointerEvent> pointer_now_;
  std::vector<Instance*> hit_;
  std::vector<Drawn> draw_order_;
  std::vector<Drawn> draw_sorted_;                // the counting sort's output
  std::vector<std::pair<int, std::size_t>> depths_;  // the room's depths, deepest first, and where each starts
  std::vector<AsyncEvent> async_queue_;
  int room_index_ = -1;  // none before start
  int pending_room_ = -1;
  long frame_ = 0;
  long next_id_ = 100000;
  bool sweep_needed_ = false;
  // Counts every change to which instances are live (created, destroyed, paused, resumed, swept), so a
  // snapshot taken at one count is the snapshot at any later moment of the same count.
  unsigned long roster_ = 0;
  unsigned long snap_roster_ = ~0UL;  // the count phase_snap_ was taken at
};

template <class T>
T* Game::create_as(const std::string& type, double x, double y) {
  Instance* i = create(type, x, y);
  if (!i) return nullptr;
  T* t = dynamic_cast<T*>(i);
  if (!t) report_name_error(type, "is not the class its creator expects");
  return t;
}

template <class T>
std::vector<T*> Game::all_of(const std::string& type) const {
  std::vector<T*> typed;
  for (Instance* i : instances(type)) {
    if (T* t = dynamic_cast<T*>(i))
      typed.push_back(t);
    else
      report_name_error(type, "is not the class its query expects");
  }
  return typed;
}

template <class T>
T* Game::first_of(const std::string& type) const {
  Instance* i = first(type);
  if (!i) return nullptr;
  T* t = dynamic_cast<T*>(i);
  if (!t) report_name_error(type, "is not the class its query expects");
  return t;
}

template <class T>
Placement place(std::string type, double x, double y, std::function<void(T&)> setup) {
  return {type, x, y, [type, setup = std::move(setup)](Instance& i) {
            if (T* t = dynamic_cast<T*>(&i))
              setup(*t);
            else
              i.game().report_name_error(type, "is not the class its placement expects");
          }};
}

}  // namespace rt
