#include "runtime/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>

#include "runtime/headless/silent_audio.h"
#include "runtime/letterbox.h"
#include "runtime/sdl/sdl_audio.h"

namespace rt {

namespace {
constexpr int kMinWindowW = 256, kMinWindowH = 192;
constexpr int kMaxFramesBehind = 5;  // after a stall, start pacing afresh instead of racing to catch up
}  // namespace

SdlPlatform::SdlPlatform(const PlatformOptions& o, const AssetManifest& assets) {
  const Uint32 systems = o.headless ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  if (SDL_Init(systems) != 0) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
  IMG_Init(IMG_INIT_PNG);
  if (o.headless) {
    canvas_ = SdlCanvas::offscreen(assets);
    audio_ = std::make_unique<SilentAudio>(&assets);
    return;
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("Velmo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.window_w, o.window_h, flags);
  if (!window_) {
    const std::string why = SDL_GetError();
    SDL_Quit();
    throw std::runtime_error("window: " + why);
  }
  SDL_SetWindowMinimumSize(window_, kMinWindowW, kMinWindowH);
  canvas_ = SdlCanvas::on_window(window_, assets);
  audio_ = o.mute ? std::make_unique<SilentAudio>(&assets) : SdlAudio::open(assets);
}

SdlPlatform::~SdlPlatform() {
  audio_.reset();
  canvas_.reset();
  if (window_) SDL_DestroyWindow(window_);
  IMG_Quit();
  SDL_Quit();
}

void SdlPlatform::set_window_size(int w, int h) {
  if (window_) SDL_SetWindowSize(window_, w, h);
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

bool SdlPlatform::pump(Game& game) {
  if (!window_) return true;
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
          canvas_->present();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as fingers below; their copies as mouse clicks would press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer(game, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP: {
        const bool down = e.type == SDL_FINGERDOWN;
        // Only the first finger on the screen is the pointer, until it lifts.
        if (down ? finger_.has_value() : finger_ != e.tfinger.fingerId) break;
        finger_ = down ? std::optional<std::int64_t>(e.tfinger.fingerId) : std::nullopt;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        pointer(game, down, e.tfinger.x * ww, e.tfinger.y * wh);
        break;
      }
      default:
        break;
    }
  }
  return open;
}

void SdlPlatform::pace(int fps) {
  if (!window_ || fps <= 0) return;
  const double period = 1000.0 / fps;
  const double now = double(SDL_GetTicks64());
  if (next_tick_ == 0 || now - next_tick_ > kMaxFramesBehind * period) next_tick_ = now;
  next_tick_ += period;
  if (next_tick_ > now) SDL_Delay(Uint32(next_tick_ - now));
}

}  // namespace rt
