#include "runtime/sdl/sdl_canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "runtime/letterbox.h"

namespace rt {

namespace {

constexpr std::size_t kTextCacheSize = 256;  // a screen shows far fewer distinct texts than this

Uint8 byte_of(double unit) { return Uint8(std::lround(std::clamp(unit, 0.0, 1.0) * 255)); }

// A picture with no transparent pixel, drawn whole and upright, is copied without blending: far cheaper in software.
void modulate(SDL_Texture* t, Colour c, double alpha, bool plain_copy = false) {
  SDL_SetTextureColorMod(t, Uint8(colour_red(c)), Uint8(colour_green(c)), Uint8(colour_blue(c)));
  SDL_SetTextureAlphaMod(t, byte_of(alpha));
  SDL_SetTextureBlendMode(t, plain_copy && alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// Pixels in the renderer's own format, so software copies take SDL's fast path.
SDL_Surface* load_argb(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return argb;
}

bool opaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + std::size_t(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

// Smooth scaling for anything drawn scaled or turned, and for the picture in a window of another size.
void prepare(SDL_Texture* t) {
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
}

int flip_of(double xscale, double yscale) {
  return (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
}

// Copies with rotation or flip go the slow way; plain copies land on whole pixels so text stays crisp.
void copy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, SDL_FRect dst, double angle, SDL_FPoint centre,
          int flip, bool plain_size) {
  if (angle == 0 && flip == 0) {
    if (plain_size) {
      dst.x = std::floor(dst.x + 0.5f);
      dst.y = std::floor(dst.y + 0.5f);
    }
    SDL_RenderCopyF(r, t, src, &dst);
    return;
  }
  SDL_RenderCopyExF(r, t, src, &dst, -angle, &centre, SDL_RendererFlip(flip));
}

// Rendered texts, most recently used first; the oldest go when the cache is full.
class TextCache {
 public:
  struct Entry {
    std::string key;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  ~TextCache() { clear(); }

  const Entry* find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &*it->second;
  }

  const Entry* add(Entry e) {
    if (order_.size() >= kTextCacheSize) {
      SDL_DestroyTexture(order_.back().texture);
      index_.erase(order_.back().key);
      order_.pop_back();
    }
    order_.push_front(std::move(e));
    index_[order_.front().key] = order_.begin();
    return &order_.front();
  }

  void clear() {
    for (Entry& e : order_) SDL_DestroyTexture(e.texture);
    order_.clear();
    index_.clear();
  }

  int size() const { return int(order_.size()); }

 private:
  std::list<Entry> order_;
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

struct Picture {
  SDL_Texture* texture = nullptr;  // null: could not be loaded
  bool opaque = false;
};

struct Image {
  SDL_Surface* pixels = nullptr;  // kept, so the texture can be made again for a new renderer
  Picture picture;
};

// dst = colour over dst at opacity a (0..255), for every pixel of the rectangle; red and blue share one multiply.
void blend_fill(SDL_Surface* s, SDL_Rect r, Colour c, Uint8 a) {
  SDL_Rect all{0, 0, s->w, s->h};
  if (!SDL_IntersectRect(&r, &all, &r)) return;
  const Uint32 over = a + (a >> 7);  // 0..256
  const Uint32 keep = 256 - over;
  const Uint32 argb = (Uint32(colour_red(c)) << 16) | (Uint32(colour_green(c)) << 8) | Uint32(colour_blue(c));
  const Uint32 rb = (argb & 0xFF00FFu) * over, g = (argb & 0x00FF00u) * over;
  for (int y = r.y; y < r.y + r.h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + std::size_t(y) * s->pitch) + r.x;
    for (int x = 0; x < r.w; ++x) {
      const Uint32 p = row[x];
      row[x] = 0xFF000000u | ((((p & 0xFF00FFu) * keep + rb) >> 8) & 0xFF00FFu) |
               ((((p & 0x00FF00u) * keep + g) >> 8) & 0x00FF00u);
    }
  }
}

}  // namespace

// Offscreen, the software renderer draws straight into `frame`, where translucent fills are done by hand
// (SDL's own are slow there), and `last` keeps a copy of each finished frame. In a window, two render
// targets trade places at the end of each frame.
struct SdlCanvas::Impl {
  const AssetManifest& assets;
  SDL_Window* window = nullptr;  // null offscreen
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* frame = nullptr;  // offscreen
  SDL_Surface* last = nullptr;   // offscreen
  SDL_Texture* drawing = nullptr;  // in a window
  SDL_Texture* shown = nullptr;    // in a window
  int w = 0, h = 0;
  bool in_frame = false;
  std::unordered_map<std::string, Picture> sprites;
  std::unordered_map<std::string, TTF_Font*> fonts;       // null: could not be opened
  TextCache texts;
  std::map<ImageId, Image> images;
  ImageId next_image = 1;
  std::set<std::string> reported;

  explicit Impl(const AssetManifest& a) : assets(a) {}

  ~Impl() {
    drop_textures();
    for (auto& [id, img] : images) SDL_FreeSurface(img.pixels);
    for (auto& [name, f] : fonts)
      if (f) TTF_CloseFont(f);
    drop_frames();
    if (renderer) SDL_DestroyRenderer(renderer);
    TTF_Quit();
  }

  void drop_textures() {
    texts.clear();
    for (auto& [name, pic] : sprites)
      if (pic.texture) SDL_DestroyTexture(pic.texture);
    sprites.clear();
    for (auto& [id, img] : images) {
      if (img.picture.texture) SDL_DestroyTexture(img.picture.texture);
      img.picture = {};
    }
  }

  void drop_frames() {
    if (drawing) SDL_DestroyTexture(drawing);
    if (shown) SDL_DestroyTexture(shown);
    if (frame) SDL_FreeSurface(frame);
    if (last) SDL_FreeSurface(last);
    drawing = shown = nullptr;
    frame = last = nullptr;
  }

  // Missing assets are named once on stderr instead of every frame.
  void report(const std::string& what, const std::string& name) {
    if (reported.insert(what + name).second)
      std::fprintf(stderr, "velmo: cannot load %s %s: %s\n", what.c_str(), name.c_str(), SDL_GetError());
  }

  SDL_Texture* make_target() {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) throw std::runtime_error(std::string("render target: ") + SDL_GetError());
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
  }

  SDL_Surface* make_surface() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) throw std::runtime_error(std::string("surface: ") + SDL_GetError());
    return s;
  }

  void clear(Colour c) {
    SDL_SetRenderDrawColor(renderer, Uint8(colour_red(c)), Uint8(colour_green(c)), Uint8(colour_blue(c)), 255);
    SDL_RenderClear(renderer);
  }

  // The targets follow the room's size; a software renderer is bound to its surface, so it is made anew.
  void resize(int room_w, int room_h, Colour c) {
    room_w = std::max(1, room_w);
    room_h = std::max(1, room_h);
    if ((drawing || frame) && room_w == w && room_h == h) return;
    w = room_w;
    h = room_h;
    drop_frames();
    if (window) {
      drawing = make_target();
      shown = make_target();
      SDL_SetRenderTarget(renderer, shown);
      clear(c);
      SDL_SetRenderTarget(renderer, nullptr);
      return;
    }
    drop_textures();
    if (renderer) SDL_DestroyRenderer(renderer);
    frame = make_surface();
    last = make_surface();
    SDL_FillRect(last, nullptr, SDL_MapRGB(last->format, Uint8(colour_red(c)), Uint8(colour_green(c)),
                                           Uint8(colour_blue(c))));
    renderer = SDL_CreateSoftwareRenderer(frame);
    if (!renderer) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
  }

  void begin(Colour background) {
    if (window) SDL_SetRenderTarget(renderer, drawing);
    clear(background);
    in_frame = true;
  }

  void finish() {
    in_frame = false;
    if (window) {
      std::swap(drawing, shown);
      SDL_SetRenderTarget(renderer, nullptr);
      return;
    }
    SDL_RenderFlush(renderer);
    std::memcpy(last->pixels, frame->pixels, std::size_t(frame->h) * frame->pitch);
  }

  // The last shown frame as RGB bytes, even when asked for in the middle of drawing the next one.
  bool read_shown(void* rgb, int pitch) {
    if (!window) return SDL_ConvertPixels(w, h, last->format->format, last->pixels, last->pitch,
                                          SDL_PIXELFORMAT_RGB24, rgb, pitch) == 0;
    SDL_Texture* was = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, shown);
    const bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb, pitch) == 0;
    SDL_SetRenderTarget(renderer, was);
    return ok;
  }

  void fill(const SDL_FRect& r, Colour c, Uint8 alpha) {
    if (alpha == 0) return;
    if (!window && alpha < 255) {
      SDL_RenderFlush(renderer);
      SDL_Rect whole{int(r.x), int(r.y), std::max(1, int(r.w)), std::max(1, int(r.h))};
      blend_fill(frame, whole, c, alpha);
      return;
    }
    SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, Uint8(colour_red(c)), Uint8(colour_green(c)), Uint8(colour_blue(c)), alpha);
    SDL_RenderFillRectF(renderer, &r);
  }

  void outline(const SDL_FRect& r, Colour c, Uint8 alpha) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, Uint8(colour_red(c)), Uint8(colour_green(c)), Uint8(colour_blue(c)), alpha);
    SDL_RenderDrawRectF(renderer, &r);
  }

  Picture picture_of(SDL_Surface* pixels) {
    Picture p{SDL_CreateTextureFromSurface(renderer, pixels), opaque(pixels)};
    if (p.texture) prepare(p.texture);
    return p;
  }

  const Picture& sprite_picture(const SpriteInfo& s) {
    auto it = sprites.find(s.name);
    if (it != sprites.end()) return it->second;
    Picture p;
    if (SDL_Surface* pixels = load_argb(s.file)) {
      p = picture_of(pixels);
      SDL_FreeSurface(pixels);
    }
    if (!p.texture) report("sprite", s.name);
    return sprites[s.name] = p;
  }

  const Picture& image_picture(Image& img) {
    if (!img.picture.texture) img.picture = picture_of(img.pixels);
    return img.picture;
  }

  // The drawing state's font, else the first font of the manifest so text never silently vanishes.
  TTF_Font* font(const std::string& name) {
    auto it = fonts.find(name);
    if (it != fonts.end()) return it->second;
    const FontInfo* info = assets.font(name);
    if (!info && !assets.fonts().empty()) info = &assets.fonts().begin()->second;
    TTF_Font* f = info ? TTF_OpenFont(info->file.c_str(), info->size) : nullptr;
    if (!f) report("font", name);
    fonts[name] = f;
    return f;
  }

  // Rendered in its colour rather than tinted when drawn: a tinted copy is several times slower in software.
  const TextCache::Entry* text_texture(const std::string& font_name, const std::string& s, Colour c, HAlign align) {
    const bool lines = s.find('\n') != std::string::npos;
    std::string key = font_name + '\x1f' + std::to_string(c) + (lines ? char('0' + int(align)) : '-') + s;
    if (const TextCache::Entry* e = texts.find(key)) return e;
    TTF_Font* f = font(font_name);
    if (!f) return nullptr;
    const SDL_Color colour{Uint8(colour_red(c)), Uint8(colour_green(c)), Uint8(colour_blue(c)), 255};
    SDL_Surface* surface = nullptr;
    if (lines) {
      TTF_SetFontWrappedAlign(f, align == HAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                 : align == HAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                           : TTF_WRAPPED_ALIGN_RIGHT);
      surface = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), colour, 0);
    } else {
      surface = TTF_RenderUTF8_Blended(f, s.c_str(), colour);
    }
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    TextCache::Entry e{key, t, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!t) return nullptr;
    prepare(t);
    return texts.add(std::move(e));
  }

  bool save_png(SDL_Surface* pixels, const std::string& path) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path temp = target.parent_path() / ("." + target.filename().string() + ".tmp");
    if (IMG_SavePNG(pixels, temp.string().c_str()) != 0) {
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
  }
};

SdlCanvas::SdlCanvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlCanvas::~SdlCanvas() = default;

std::unique_ptr<SdlCanvas> SdlCanvas::offscreen(const AssetManifest& assets, int room_w, int room_h) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("fonts: ") + TTF_GetError());
  auto impl = std::make_unique<Impl>(assets);
  impl->resize(room_w, room_h, kBlack);
  return std::unique_ptr<SdlCanvas>(new SdlCanvas(std::move(impl)));
}

std::unique_ptr<SdlCanvas> SdlCanvas::on_window(SDL_Window* window, const AssetManifest& assets, int room_w,
                                                int room_h) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("fonts: ") + TTF_GetError());
  auto impl = std::make_unique<Impl>(assets);
  impl->window = window;
  impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer) throw std::runtime_error(std::string("renderer: ") + SDL_GetError());
  impl->resize(room_w, room_h, kBlack);
  auto canvas = std::unique_ptr<SdlCanvas>(new SdlCanvas(std::move(impl)));
  canvas->present();
  return canvas;
}

int SdlCanvas::room_width() const { return impl_->w; }
int SdlCanvas::room_height() const { return impl_->h; }
int SdlCanvas::cached_texts() const { return impl_->texts.size(); }

void SdlCanvas::begin_frame(int room_w, int room_h) {
  impl_->resize(room_w, room_h, background);
  impl_->begin(background);
}

void SdlCanvas::end_frame() {
  if (!impl_->in_frame) return;
  impl_->finish();
  present();
}

void SdlCanvas::present() {
  Impl& m = *impl_;
  if (!m.window || m.in_frame) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(m.renderer, &ow, &oh);
  Letterbox box = fit_letterbox(ow, oh, m.w, m.h);
  SDL_SetRenderTarget(m.renderer, nullptr);
  SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
  SDL_RenderClear(m.renderer);
  if (box.scale > 0) {
    SDL_Rect dst{box.x, box.y, box.w, box.h};
    SDL_RenderCopy(m.renderer, m.shown, nullptr, &dst);
  }
  SDL_RenderPresent(m.renderer);
}

void SdlCanvas::sprite(const SpriteDraw& d) {
  Impl& m = *impl_;
  if (!m.in_frame || !d.sprite || d.sprite->width <= 0 || d.sprite->height <= 0) return;
  const SpriteInfo& s = *d.sprite;
  const Picture& pic = m.sprite_picture(s);
  SDL_Texture* t = pic.texture;
  if (!t) return;
  const int frames = std::max(1, s.frames);
  const int frame = ((d.frame % frames) + frames) % frames;
  const SDL_Rect src{frame * s.width, 0, s.width, s.height};
  const double sx = std::abs(d.xscale), sy = std::abs(d.yscale);
  // A flipped strip has its origin mirrored inside the destination rectangle.
  const double ox = (d.xscale < 0 ? s.width - s.xorig : s.xorig) * sx;
  const double oy = (d.yscale < 0 ? s.height - s.yorig : s.yorig) * sy;
  const SDL_FRect dst{float(d.x - ox), float(d.y - oy), float(s.width * sx), float(s.height * sy)};
  modulate(t, d.blend, d.alpha, pic.opaque && d.angle == 0);
  copy(m.renderer, t, &src, dst, d.angle, SDL_FPoint{float(ox), float(oy)}, flip_of(d.xscale, d.yscale),
       sx == 1 && sy == 1);
}

void SdlCanvas::text(double x, double y, const std::string& s, double angle, double scale) {
  Impl& m = *impl_;
  if (!m.in_frame || s.empty() || scale == 0) return;
  const TextCache::Entry* e = m.text_texture(state.font, s, state.colour, state.halign);
  if (!e) return;
  const double k = std::abs(scale);
  const double w = e->w * k, h = e->h * k;
  const double ax = state.halign == HAlign::Left ? 0 : state.halign == HAlign::Center ? w / 2 : w;
  const double ay = state.valign == VAlign::Top ? 0 : state.valign == VAlign::Middle ? h / 2 : h;
  modulate(e->texture, kWhite, state.alpha);
  copy(m.renderer, e->texture, nullptr, SDL_FRect{float(x - ax), float(y - ay), float(w), float(h)}, angle,
       SDL_FPoint{float(ax), float(ay)}, flip_of(scale, scale), k == 1);
}

void SdlCanvas::rect(double x1, double y1, double x2, double y2, bool outline) {
  Impl& m = *impl_;
  if (!m.in_frame) return;
  // Both corners are inside the rectangle.
  const SDL_FRect r{float(std::min(x1, x2)), float(std::min(y1, y2)), float(std::abs(x2 - x1) + 1),
                    float(std::abs(y2 - y1) + 1)};
  outline ? m.outline(r, state.colour, byte_of(state.alpha)) : m.fill(r, state.colour, byte_of(state.alpha));
}

void SdlCanvas::image(ImageId id, double x, double y) {
  Impl& m = *impl_;
  auto it = m.images.find(id);
  if (!m.in_frame || it == m.images.end()) return;
  const Picture& pic = m.image_picture(it->second);
  SDL_Texture* t = pic.texture;
  if (!t) return;
  modulate(t, kWhite, state.alpha, pic.opaque);
  const SDL_Surface* px = it->second.pixels;
  copy(m.renderer, t, nullptr, SDL_FRect{float(x), float(y), float(px->w), float(px->h)}, 0, {}, 0, true);
}

std::vector<Colour> SdlCanvas::shown_frame() const {
  Impl& m = *impl_;
  std::vector<Uint8> rgb(std::size_t(m.w) * m.h * 3);
  std::vector<Colour> out(std::size_t(m.w) * m.h);
  if (!m.read_shown(rgb.data(), m.w * 3)) return out;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = make_colour(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  return out;
}

bool SdlCanvas::capture_png(const std::string& path) {
  Impl& m = *impl_;
  if (path.empty()) return false;
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, m.w, m.h, 24, SDL_PIXELFORMAT_RGB24);
  if (!pixels) return false;
  const bool ok = m.read_shown(pixels->pixels, pixels->pitch) && m.save_png(pixels, path);
  SDL_FreeSurface(pixels);
  return ok;
}

ImageId SdlCanvas::load_png(const std::string& path) {
  Impl& m = *impl_;
  SDL_Surface* pixels = load_argb(path);
  if (!pixels) return -1;
  Image img{pixels, {}};
  if (!m.image_picture(img).texture) {
    SDL_FreeSurface(pixels);
    return -1;
  }
  ImageId id = m.next_image++;
  m.images[id] = img;
  return id;
}

void SdlCanvas::free_image(ImageId id) {
  auto it = impl_->images.find(id);
  if (it == impl_->images.end()) return;
  if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
  SDL_FreeSurface(it->second.pixels);
  impl_->images.erase(it);
}

}  // namespace rt
