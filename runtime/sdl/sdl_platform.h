#pragma once
// The desktop platform: window (or none), canvas, sound, pointer events and frame pacing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/game.h"
#include "runtime/sdl/sdl_canvas.h"

struct SDL_Window;
union SDL_Event;

namespace rt {

struct PlatformOptions {
  bool headless = false;  // no window and no sound device: software rendering, silent sound
  bool fullscreen = false;
  bool mute = false;  // no sound device; sounds still run their course silently
  int window_w = 1024, window_h = 768;
  bool verbose = false;  // say on standard error which renderer and sound buffer were chosen
};

// The renderer a window gets: SDL's own software one where the only GL is emulated on the processor
// (drawing through emulated GL costs cores), an accelerated one otherwise.
struct RendererChoice {
  bool software = false;
  std::string why;
};
// Needs SDL's video set up. SDL_RENDER_DRIVER, when set, decides.
RendererChoice choose_renderer();
// True for the names of Mesa's software rasterisers (llvmpipe, softpipe, swrast).
bool is_software_gl(const std::string& gl_renderer);

class SdlPlatform {
 public:
  // Throws std::runtime_error when SDL or the window cannot be set up.
  SdlPlatform(const PlatformOptions& options, const AssetManifest& assets);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  SdlCanvas& canvas() { return *canvas_; }
  AudioBackend& audio() { return *audio_; }
  bool headless() const { return window_ == nullptr; }

  // Handles waiting window and pointer events; false once the player closed the window.
  bool pump(Game& game);
  // Waits until the next frame is due at the room's rate, handling events meanwhile; a press ends the
  // wait, so its frame runs at once and its sound starts without waiting out the frame. Returns at once
  // when headless.
  void pace(Game& game, int fps);

  // A press or release at a window point (in window coordinates), mapped into the room through the letterbox;
  // points on the bars are dropped. False when dropped.
  bool pointer(Game& game, bool press, double window_x, double window_y);
  void set_window_size(int w, int h);

 private:
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
  std::unique_ptr<AudioBackend> audio_;
  // Applies one event; true for a press that reached the room.
  bool handle(Game& game, const SDL_Event& e);
  enum class Wait { kDue, kPress, kEvents };
  // Waits up to `ms` for events and handles those that came: the frame is due, a press came, or other events.
  Wait wait_for_events(Game& game, int ms);
  bool server_may_have_sent(double now) const;

  std::optional<std::int64_t> finger_;  // the finger that drives the pointer, while it is down
  double next_tick_ = 0;      // when the next frame is due, in milliseconds
  bool open_ = true;          // false once the player closed the window
  static constexpr int kNotAsked = -2;
  int x_connection_ = kNotAsked;  // the X server's connection, polled in the frame wait; -1 off X
  bool events_read_ = false;  // the frame wait ran out with every event read: the next pump has none to read
  bool quiet_ = false;        // the last frame wait on X ran out with nothing come from the server
  double read_at_ = 0;        // when SDL last read the X server's connection, in milliseconds
  long shown_at_read_ = -1;   // the canvas's frames shown by then
};

}  // namespace rt
