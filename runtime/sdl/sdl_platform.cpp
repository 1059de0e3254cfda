#include "runtime/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "runtime/headless/silent_audio.h"
#include "runtime/letterbox.h"
#include "runtime/sdl/sdl_audio.h"

namespace rt {

namespace {
constexpr int kMinWindowW = 256, kMinWindowH = 192;
constexpr int kMaxFramesBehind = 5;  // after a stall, start pacing afresh instead of racing to catch up
constexpr double kLongestUnread = 250;  // ms: the longest the X connection goes unread at rest
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// A GPU shows as a DRM device; without one, whatever GL there is runs on the processor.
bool has_gpu_device() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

// The GL renderer's name, from a throwaway context on a hidden window; empty when there is no GL.
std::string gl_renderer_name() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return {};
  std::string name;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned);
    if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
      if (const unsigned char* s = get(kGlRenderer)) name = reinterpret_cast<const char*>(s);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return name;
}

bool is_press(const SDL_Event& e) {
  return (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) ||
         e.type == SDL_FINGERDOWN;
}
}  // namespace

bool is_software_gl(const std::string& gl_renderer) {
  std::string name = gl_renderer;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

RendererChoice choose_renderer() {
  if (const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER); forced && *forced)
    return {std::string(forced) == "software", std::string("SDL_RENDER_DRIVER=") + forced};
  if (!has_gpu_device()) return {true, "no GPU device"};
  const std::string gl = gl_renderer_name();
  if (gl.empty()) return {true, "no GL"};
  return {is_software_gl(gl), "GL renderer " + gl};
}

SdlPlatform::SdlPlatform(const PlatformOptions& o, const AssetManifest& assets) {
  const Uint32 systems = o.headless ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  // The game reads no typed text, so the input method SDL opens on X needs no compose table: compiling the
  // locale's would cost about 12 ms before the first frame. A table the player named stands.
  if (!o.headless) setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (SDL_Init(systems) != 0) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
  IMG_Init(IMG_INIT_PNG);
  if (o.headless) {
    canvas_ = SdlCanvas::offscreen(assets);
    audio_ = std::make_unique<SilentAudio>(&assets);
    if (o.verbose) std::fprintf(stderr, "velmo: renderer offscreen %s; sound silent\n", canvas_->renderer_name().c_str());
    return;
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // A fullscreen window is made at the screen's size: SDL takes it for the screen's size at once, so where
  // nothing resizes the window (no window manager) it must already be that size, or the picture would be
  // centred in a window larger than the one shown.
  int w = o.window_w, h = o.window_h;
  SDL_DisplayMode desktop;
  if (o.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) w = desktop.w, h = desktop.h;
  window_ = SDL_CreateWindow("Velmo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    const std::string why = SDL_GetError();
    SDL_Quit();
    throw std::runtime_error("window: " + why);
  }
  SDL_SetWindowMinimumSize(window_, kMinWindowW, kMinWindowH);
  const RendererChoice renderer = choose_renderer();
  // Else SDL would put the software renderer's window surface on an emulated GL texture again.
  if (renderer.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  canvas_ = SdlCanvas::on_window(window_, assets, renderer.software);
  if (o.verbose)
    std::fprintf(stderr, "velmo: renderer %s (%s)\n", canvas_->renderer_name().c_str(), renderer.why.c_str());
  audio_ = o.mute ? std::make_unique<SilentAudio>(&assets) : SdlAudio::open(assets, 32, o.verbose);
}

SdlPlatform::~SdlPlatform() {
  audio_.reset();
  canvas_.reset();
  if (window_) SDL_DestroyWindow(window_);
  IMG_Quit();
  SDL_Quit();
}

void SdlPlatform::set_window_size(int w, int h) {
  if (!window_) return;
  SDL_SetWindowSize(window_, w, h);
  quiet_ = false;  // SDL may have read the server's answer, and kept what came with it
}

bool SdlPlatform::pointer(Game& game, bool press, double window_x, double window_y) {
  int room_w = canvas_->room_width(), room_h = canvas_->room_height();
  if (!game.rooms().empty()) room_w = game.room().width, room_h = game.room().height;
  int ww = room_w, wh = room_h;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  auto p = window_to_room(fit_letterbox(ww, wh, room_w, room_h), window_x, window_y);
  if (!p) return false;
  press ? game.queue_press(p->first, p->second) : game.queue_release(p->first, p->second);
  return true;
}

namespace {
// The file descriptor of the window's X server connection; -1 when the window is not on X.
int x_connection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
    return ConnectionNumber(info.info.x11.display);
#endif
  (void)window;
  return -1;
}
}  // namespace

bool SdlPlatform::pump(Game& game) {
  if (!window_) return true;
  // The frame clock starts with the first frame: a first frame slower than a period (it loads the
  // room's pictures and fonts) is followed by the next one at once.
  if (next_tick_ == 0) next_tick_ = double(SDL_GetTicks64());
  // Reading the window's events is a good part of a frame at rest: right after a wait that saw none, skip it.
  if (std::exchange(events_read_, false)) return open_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(game, e);
  return open_;
}

bool SdlPlatform::handle(Game& game, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      open_ = false;
      return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
        canvas_->present();
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as fingers below; their copies as mouse clicks would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      return pointer(game, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y) && is_press(e);
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      const bool down = e.type == SDL_FINGERDOWN;
      // Only the first finger on the screen is the pointer, until it lifts.
      if (down ? finger_.has_value() : finger_ != e.tfinger.fingerId) return false;
      finger_ = down ? std::optional<std::int64_t>(e.tfinger.fingerId) : std::nullopt;
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window_, &ww, &wh);
      return pointer(game, down, e.tfinger.x * ww, e.tfinger.y * wh) && down;
    }
    default:
      return false;
  }
}

// One wait a frame: the wait ends when the frame is due (rounded up to the next millisecond), or on a press;
// other events are handled and the wait goes on for the time left.
void SdlPlatform::pace(Game& game, int fps) {
  if (!window_ || fps <= 0) return;
  const double period = 1000.0 / fps;
  double now = double(SDL_GetTicks64());
  if (next_tick_ == 0 || now - next_tick_ > kMaxFramesBehind * period) next_tick_ = now;
  next_tick_ += period;
  if (x_connection_ == kNotAsked) x_connection_ = x_connection(window_);
  while (open_ && now < next_tick_) {
    const Wait w = wait_for_events(game, int(std::ceil(next_tick_ - now)));
    if (w == Wait::kDue) {
      events_read_ = true;  // none were waiting as the wait began, and none came during it
      return;
    }
    if (w == Wait::kPress) {
      next_tick_ = double(SDL_GetTicks64());  // the frames go on from the press's frame
      return;
    }
    now = double(SDL_GetTicks64());
  }
}

// On X the wait is a poll of the server's connection once SDL has read the events: SDL's own wait reads the
// connection again before and after it (14 reads a frame at rest instead of 4). Elsewhere SDL waits.
SdlPlatform::Wait SdlPlatform::wait_for_events(Game& game, int ms) {
  SDL_Event e;
  if (x_connection_ < 0) {
    if (!SDL_WaitEventTimeout(&e, ms)) return Wait::kDue;
    return handle(game, e) ? Wait::kPress : Wait::kEvents;
  }
  const double now = double(SDL_GetTicks64());
  if (server_may_have_sent(now)) {
    SDL_PumpEvents();  // also sends what the frame drew to the server
    read_at_ = now;
    shown_at_read_ = canvas_->drawn_frames();
  }
  quiet_ = false;
  bool any = false;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    if (handle(game, e)) return Wait::kPress;  // the rest wait for the frame's own reading
    any = true;
  }
  if (any) return Wait::kEvents;
  pollfd server{x_connection_, POLLIN, 0};
  if (poll(&server, 1, ms) != 0) return Wait::kEvents;  // data, or a signal: read what came
  quiet_ = true;
  return Wait::kDue;
}

// Reading the connection is most of a frame at rest, and after a quiet wait there is nothing to read:
// nothing came, and nothing read the connection since. Showing a frame may read it (Xlib reads while SDL's
// window surface syncs, and while it waits to send, and may keep events it found), and SDL keeps its own
// clocks there, such as the screen saver's: so it is read after any wait that saw something, after a frame
// was shown, and at least four times a second.
bool SdlPlatform::server_may_have_sent(double now) const {
  return !quiet_ || canvas_->drawn_frames() != shown_at_read_ || now - read_at_ >= kLongestUnread;
}

}  // namespace rt
