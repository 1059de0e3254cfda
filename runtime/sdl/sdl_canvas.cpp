#include "runtime/sdl/sdl_canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "runtime/letterbox.h"
#include "runtime/sdl/x_window_pixels.h"

namespace rt {

namespace {

// A screen shows far fewer distinct texts than these hold; the turned ones are one copy per angle.
constexpr std::size_t kTexts = 256, kTextBytes = 8u << 20;
constexpr std::size_t kTurnedTexts = 1024, kTurnedTextBytes = 24u << 20;
constexpr long kUnusedFrames = 120;  // pictures and texts not drawn for this many frames are freed

Uint8 byte_of(double unit) { return Uint8(std::lround(std::clamp(unit, 0.0, 1.0) * 255)); }

// Pixels in the renderer's own format, so software copies take SDL's fast path.
SDL_Surface* to_argb(SDL_Surface* loaded) {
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

// A texture and where its drawn pixels lie; `ox`, `oy` is the text's alignment point inside it.
struct TextTexture {
  SDL_Texture* texture = nullptr;
  SDL_Surface* surface = nullptr;  // instead of a texture: drawn by the processor onto the target's pixels
  int w = 0, h = 0;
  SDL_Rect ink{0, 0, 0, 0};  // the pixels that are not fully transparent
  int ox = 0, oy = 0;
  long used = 0;  // the last frame that drew it
  Colour colour = kBlack;
  std::vector<Uint8> mask;  // an upright text's opacity over its ink, row by row, for turning it
};

// Pixels gone from a cache or a picture table; a frame being recorded may still name them.
struct Retired {
  std::vector<SDL_Texture*> textures;
  std::vector<SDL_Surface*> surfaces;

  void add(SDL_Texture* t, SDL_Surface* s = nullptr) {
    if (t) textures.push_back(t);
    if (s) surfaces.push_back(s);
  }
  bool empty() const { return textures.empty() && surfaces.empty(); }
  void free() {
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
    textures.clear();
    surfaces.clear();
  }
};

// Textures by key, most recently used first; past the bound in bytes the oldest go. A texture that goes
// may still be named by this frame's draw list, so it is only handed over, for the canvas to free later.
class TextureCache {
 public:
  using Entry = std::list<std::pair<std::string, TextTexture>>::iterator;

  TextureCache(std::size_t max_entries, std::size_t max_bytes) : max_entries_(max_entries), max_bytes_(max_bytes) {}
  ~TextureCache() {
    Retired all;
    drop(all);
    all.free();
  }

  const TextTexture* find(const std::string& key, long frame) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    it->second->second.used = frame;
    return &it->second->second;
  }

  const TextTexture* add(std::string key, TextTexture t, long frame, Retired& retired) {
    bytes_ += bytes_of(t);
    t.used = frame;
    order_.emplace_front(std::move(key), t);
    index_[order_.front().first] = order_.begin();
    while ((bytes_ > max_bytes_ || order_.size() > max_entries_) && order_.size() > 1) {
      ++generation_;
      retired.add(order_.back().second.texture, order_.back().second.surface);
      bytes_ -= bytes_of(order_.back().second);
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    return &order_.front().second;
  }

  // The entry found or added last; it stays valid while `generation()` stays the same.
  Entry front() { return order_.begin(); }
  // Counts the times any entry went.
  std::uint64_t generation() const { return generation_; }

  const TextTexture* touch(Entry it, long frame) {
    order_.splice(order_.begin(), order_, it);
    it->second.used = frame;
    return &it->second;
  }

  // Those not drawn since `frame` go; true when any did.
  bool drop_unused_since(long frame, Retired& retired) {
    const std::size_t before = order_.size();
    while (!order_.empty() && order_.back().second.used < frame) {
      ++generation_;
      retired.add(order_.back().second.texture, order_.back().second.surface);
      bytes_ -= bytes_of(order_.back().second);
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    return order_.size() != before;
  }

  void drop(Retired& retired) {
    for (auto& [key, t] : order_) retired.add(t.texture, t.surface);
    order_.clear();
    index_.clear();
    bytes_ = 0;
    ++generation_;
  }

  int size() const { return int(order_.size()); }
  std::size_t bytes() const { return bytes_; }

 private:
  static std::size_t bytes_of(const TextTexture& t) {
    return std::size_t(t.w) * t.h * 4 + t.mask.size() + kEntryOverhead;
  }
  static constexpr std::size_t kEntryOverhead = 256;
  std::size_t max_entries_, max_bytes_;
  std::size_t bytes_ = 0;
  std::uint64_t generation_ = 0;
  std::list<std::pair<std::string, TextTexture>> order_;
  std::unordered_map<std::string, std::list<std::pair<std::string, TextTexture>>::iterator> index_;
};

struct Picture {
  SDL_Texture* texture = nullptr;  // null: could not be loaded, or not made yet where `surface` is kept
  // Where the software renderer draws: the pixels, copied by the processor when drawn upright at their
  // size; opaque ones in the target's format, the others as runs of pixels. The texture is made for the
  // other draws, the first time one comes.
  SDL_Surface* surface = nullptr;
  bool opaque = false;
  long used = 0;  // the last frame that drew it (sprites)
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

// The pixels of a text surface that are not fully transparent; an empty rectangle when there are none.
SDL_Rect ink_of(const SDL_Surface* s) {
  int left = s->w, top = s->h, right = -1, bottom = -1;
  const Uint32 alpha = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + std::size_t(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] & alpha) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  }
  if (right < 0) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

// The opacity of a text surface's pixels inside `ink`, row by row.
std::vector<Uint8> mask_of(const SDL_Surface* s, const SDL_Rect& ink) {
  std::vector<Uint8> mask(std::size_t(ink.w) * ink.h);
  const SDL_PixelFormat* f = s->format;
  for (int y = 0; y < ink.h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + std::size_t(ink.y + y) * s->pitch);
    for (int x = 0; x < ink.w; ++x) mask[std::size_t(y) * ink.w + x] = Uint8((row[ink.x + x] & f->Amask) >> f->Ashift);
  }
  return mask;
}

// The mask turned by `radians` (clockwise on the screen) about `pivot` (mask coordinates) into a w x h
// surface of `colour` whose pixel (ox, oy) holds the pivot; each pixel samples the mask bilinearly.
SDL_Surface* turn_mask(const std::vector<Uint8>& mask, int mw, int mh, SDL_FPoint pivot, double radians, Colour colour,
                       int w, int h, int ox, int oy) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // A clear border of one pixel lets every sample read its four neighbours without a bounds check.
  const int pw = mw + 2, ph = mh + 2;
  std::vector<Uint8> padded(std::size_t(pw) * ph, 0);
  for (int y = 0; y < mh; ++y) std::copy_n(&mask[std::size_t(y) * mw], mw, &padded[std::size_t(y + 1) * pw + 1]);
  const Uint32 rgb = (Uint32(colour_red(colour)) << 16) | (Uint32(colour_green(colour)) << 8) | Uint32(colour_blue(colour));
  const float cs = float(std::cos(radians)), sn = float(std::sin(radians));
  for (int y = 0; y < h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + std::size_t(y) * out->pitch);
    const float py = float(y) + 0.5f - float(oy), px0 = 0.5f - float(ox);
    // Back from the turned picture into the padded mask: the inverse turn, stepped along the row.
    float sx = px0 * cs + py * sn + pivot.x + 0.5f, sy = -px0 * sn + py * cs + pivot.y + 0.5f;
    for (int x = 0; x < w; ++x, sx += cs, sy -= sn) {
      const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
      Uint32 a = 0;
      if (x0 >= 0 && y0 >= 0 && x0 < pw - 1 && y0 < ph - 1) {
        const Uint8* p = &padded[std::size_t(y0) * pw + x0];
        const float fx = sx - float(x0), fy = sy - float(y0);
        const float top = p[0] + (p[1] - p[0]) * fx, bottom = p[pw] + (p[pw + 1] - p[pw]) * fx;
        a = Uint32(top + (bottom - top) * fy + 0.5f);
      }
      row[x] = (a << 24) | rgb;
    }
  }
  return out;
}

// A number's bytes as they are, for a cache key: a frame looks up every text it draws, so no number is
// written out in digits.
template <class T>
void append_bytes(std::string& key, T value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A text call of the last frame and the texture it found: a screen draws the same texts in the same order
// frame after frame, so the call at the same place is checked first, with no key made or looked up.
struct TextCall {
  std::string font, text;
  Colour colour = kBlack;
  char layout = '-';  // the alignment of a text of several lines, else '-'
  TextureCache::Entry entry;
  std::uint64_t generation = 0;  // of the cache when `entry` was taken
};

// One call of a frame, resolved to a texture or a colour, so that two frames compare call by call.
struct DrawOp {
  enum Kind : Uint8 { Copy, Blit, Fill, Outline };  // Blit: a surface put on the target's pixels, upright
  Kind kind = Copy;
  SDL_Texture* texture = nullptr;
  SDL_Surface* surface = nullptr;
  bool whole = true;  // the whole texture, else `src`
  SDL_Rect src{0, 0, 0, 0};
  SDL_FRect dst{0, 0, 0, 0};
  double angle = 0;  // SDL's sense: clockwise
  SDL_FPoint centre{0, 0};
  int flip = 0;
  SDL_Color colour{255, 255, 255, 255};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

bool same_rect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool same_rect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool same_op(const DrawOp& a, const DrawOp& b) {
  return a.kind == b.kind && a.texture == b.texture && a.surface == b.surface && a.whole == b.whole && (a.whole || same_rect(a.src, b.src)) &&
         same_rect(a.dst, b.dst) && a.angle == b.angle && a.centre.x == b.centre.x && a.centre.y == b.centre.y &&
         a.flip == b.flip && a.colour.r == b.colour.r && a.colour.g == b.colour.g && a.colour.b == b.colour.b &&
         a.colour.a == b.colour.a && a.blend == b.blend;
}

SDL_Color sdl_colour(Colour c, Uint8 alpha) {
  return SDL_Color{Uint8(colour_red(c)), Uint8(colour_green(c)), Uint8(colour_blue(c)), alpha};
}

// The pixels a call may touch: its destination, turned about its centre when turned, widened for the
// rounding of fractional edges and for smooth scaling.
SDL_Rect reach_of(const DrawOp& op) {
  const int margin = op.angle == 0 ? 2 : 4;
  double left = op.dst.x, top = op.dst.y, right = op.dst.x + op.dst.w, bottom = op.dst.y + op.dst.h;
  if (op.kind == DrawOp::Copy && op.angle != 0) {
    const double rad = op.angle * 3.14159265358979323846 / 180, cs = std::cos(rad), sn = std::sin(rad);
    const double cx = op.dst.x + op.centre.x, cy = op.dst.y + op.centre.y;
    left = top = 1e30;
    right = bottom = -1e30;
    for (int corner = 0; corner < 4; ++corner) {
      const double px = (corner & 1 ? op.dst.x + op.dst.w : op.dst.x) - cx;
      const double py = (corner & 2 ? op.dst.y + op.dst.h : op.dst.y) - cy;
      const double tx = cx + px * cs - py * sn, ty = cy + px * sn + py * cs;
      left = std::min(left, tx), right = std::max(right, tx);
      top = std::min(top, ty), bottom = std::max(bottom, ty);
    }
  }
  const double limit = 1 << 24;  // far beyond any room, small enough for an int
  const int x0 = int(std::floor(std::clamp(left, -limit, limit))) - margin;
  const int y0 = int(std::floor(std::clamp(top, -limit, limit))) - margin;
  const int x1 = int(std::ceil(std::clamp(right, -limit, limit))) + margin;
  const int y1 = int(std::ceil(std::clamp(bottom, -limit, limit))) + margin;
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Rectangles of a frame to draw again: overlapping ones become one; past a few, or past most of the frame,
// the whole frame is cheaper than many passes over the list.
class Damage {
 public:
  void clear() { rects_.clear(); }
  void whole(int w, int h) { rects_.assign(1, SDL_Rect{0, 0, w, h}); }

  void add(SDL_Rect r, int w, int h) {
    const SDL_Rect frame{0, 0, w, h};
    if (!SDL_IntersectRect(&r, &frame, &r)) return;
    for (std::size_t i = 0; i < rects_.size();) {
      if (SDL_HasIntersection(&r, &rects_[i])) {
        SDL_UnionRect(&r, &rects_[i], &r);
        rects_.erase(rects_.begin() + long(i));
        i = 0;
      } else {
        ++i;
      }
    }
    rects_.push_back(r);
    if (rects_.size() > kMostRects || area() * 4 > std::size_t(w) * h * 3) whole(w, h);
  }

  const std::vector<SDL_Rect>& rects() const { return rects_; }
  bool empty() const { return rects_.empty(); }

 private:
  static constexpr std::size_t kMostRects = 8;
  std::size_t area() const {
    std::size_t a = 0;
    for (const SDL_Rect& r : rects_) a += std::size_t(r.w) * r.h;
    return a;
  }
  std::vector<SDL_Rect> rects_;
};

// The room's picture scaled into its letterbox, bilinear, rectangle by rectangle: each window pixel samples
// the same room point whichever rectangle it is drawn in, so pieces drawn apart meet without a seam.
class LetterboxScaler {
 public:
  // The window pixels, inside the box, that sample a room pixel of `r`.
  SDL_Rect reach(const Letterbox& box, int room_w, int room_h, const SDL_Rect& r) {
    plan(box, room_w, room_h);
    const auto [x0, x1] = span(cols_, r.x, r.x + r.w - 1);
    const auto [y0, y1] = span(rows_, r.y, r.y + r.h - 1);
    return SDL_Rect{box.x + x0, box.y + y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }

  // Both surfaces of one format of four bytes a pixel; `rect` in window pixels, inside the box.
  void draw(const SDL_Surface* room, SDL_Surface* out, const Letterbox& box, const SDL_Rect& rect) {
    plan(box, room->w, room->h);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
      const Tap& ty = rows_[std::size_t(y - box.y)];
      const Uint32* top = row(room, ty.at);
      const Uint32* bottom = row(room, ty.next);
      Uint32* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + std::size_t(y) * out->pitch);
      for (int x = rect.x; x < rect.x + rect.w; ++x) {
        const Tap& tx = cols_[std::size_t(x - box.x)];
        to[x] = mix(mix(top[tx.at], top[tx.next], tx.weight), mix(bottom[tx.at], bottom[tx.next], tx.weight), ty.weight);
      }
    }
  }

 private:
  struct Tap {
    int at, next;   // the two source pixels
    Uint32 weight;  // of `next`, 0..256
  };

  static const Uint32* row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + std::size_t(y) * s->pitch);
  }

  // a and b weighed, four bytes at once in two lanes of two.
  static Uint32 mix(Uint32 a, Uint32 b, Uint32 weight) {
    const Uint32 keep = 256 - weight;
    const Uint32 low = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    const Uint32 high = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return low | high;
  }

  void plan(const Letterbox& box, int room_w, int room_h) {
    if (box.w == planned_.w && box.h == planned_.h && room_w == room_w_ && room_h == room_h_) return;
    planned_ = box;
    room_w_ = room_w;
    room_h_ = room_h;
    taps(cols_, box.w, room_w);
    taps(rows_, box.h, room_h);
  }

  // Window pixel i samples the room at (i + 0.5) * n / out - 0.5: pixel centres on pixel centres.
  static void taps(std::vector<Tap>& t, int out, int n) {
    t.resize(std::size_t(std::max(0, out)));
    for (int i = 0; i < out; ++i) {
      const double u = std::clamp((i + 0.5) * n / out - 0.5, 0.0, double(n - 1));
      const int at = int(u);
      t[std::size_t(i)] = Tap{at, std::min(at + 1, n - 1), Uint32(std::lround((u - at) * 256))};
    }
  }

  // The first and one past the last window pixel whose taps touch source pixels first..last.
  static std::pair<int, int> span(const std::vector<Tap>& t, int first, int last) {
    const auto begin = std::partition_point(t.begin(), t.end(), [&](const Tap& tap) { return tap.next < first; });
    const auto end = std::partition_point(begin, t.end(), [&](const Tap& tap) { return tap.at <= last; });
    return {int(begin - t.begin()), int(end - t.begin())};
  }

  std::vector<Tap> cols_, rows_;
  Letterbox planned_{};
  int room_w_ = 0, room_h_ = 0;
};

}  // namespace

// A frame is recorded as a list of draw calls and drawn at its end, only when the list differs from the
// last one drawn: a screen at rest costs its logic alone. Since nothing is drawn while a frame is recorded,
// the one target always holds the last shown frame. Where SDL's software renderer draws, it draws on a
// surface, `target`: offscreen `frame`; in a window the window's own pixels while the window is the room's
// size, else `frame`, scaled into the letterbox when shown. Translucent fills and turned texts are put on
// those pixels by hand (SDL's own are slow there). An accelerated renderer draws into `shown`.
struct SdlCanvas::Impl {
  const AssetManifest& assets;
  SDL_Window* window = nullptr;  // null offscreen
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* frame = nullptr;   // offscreen, or a software window of another size than the room
  SDL_Surface* target = nullptr;  // where the software renderer draws; null with an accelerated one
  SDL_Texture* shown = nullptr;   // in a window, with an accelerated renderer
  bool software_window = false;   // a window drawn by the software renderer
  bool on_window_pixels = false;  // `target` is the window's own surface
  std::unique_ptr<XWindowPixels> x_pixels;  // that surface, when shared with the X server; else SDL's
  bool window_pixels_lost = false;  // the window's surface could not be shown: bind it again
  int bound_w = 0, bound_h = 0;   // the window's size when `target` was chosen
  LetterboxScaler scaler;
  std::vector<SDL_Rect> letterboxed_rects;  // reused
  SDL_Surface* letterboxed = nullptr;  // the window surface the whole picture and its bars were last put on
  int letterboxed_w = 0, letterboxed_h = 0;
  int w = 0, h = 0;
  bool in_frame = false;
  std::unordered_map<std::string, Picture> sprites;
  std::unordered_map<std::string, TTF_Font*> fonts;       // null: could not be opened
  TextureCache texts{kTexts, kTextBytes};
  TextureCache turned{kTurnedTexts, kTurnedTextBytes};
  Retired retired;  // gone from a cache, freed once no frame being drawn names them
  std::map<ImageId, Image> images;
  ImageId next_image = 1;
  std::set<std::string> reported;
  std::vector<DrawOp> ops, last_ops;
  std::vector<SDL_Rect> reaches, last_reaches;  // of each op, in the same order
  Colour ops_background = kBlack, last_background = kBlack;
  Damage damage;  // where the frame being drawn differs from the last one shown
  SDL_Rect clip{0, 0, 0, 0};  // the rectangle being drawn again
  bool redraw = true;  // the next frame is drawn even if its list matches the last one
  long drawn = 0;
  long recorded = 0;  // frames begun
  std::string key;  // reused for every text's cache key
  std::vector<TextCall> text_calls;  // of the last frames, by their place in the frame
  std::size_t text_call = 0;         // the place of the next text call in this frame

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

  void free_retired() {
    if (retired.empty()) return;
    retired.free();
    redraw = true;  // the last list may name a freed texture whose address comes back
  }

  bool drop_sprites_unused_since(long oldest_kept) {
    bool dropped = false;
    for (auto it = sprites.begin(); it != sprites.end();) {
      if ((it->second.texture || it->second.surface) && it->second.used < oldest_kept) {
        retired.add(it->second.texture, it->second.surface);
        it = sprites.erase(it);
        dropped = true;
      } else {
        ++it;
      }
    }
    return dropped;
  }

  void drop_textures() {
    for (TextureCache* cache : {&texts, &turned}) cache->drop(retired);
    free_retired();
    for (auto& [name, pic] : sprites) retired.add(pic.texture, pic.surface);
    sprites.clear();
    retired.free();
    for (auto& [id, img] : images) {
      if (img.picture.texture) SDL_DestroyTexture(img.picture.texture);
      img.picture = {};
    }
    ops.clear();
    last_ops.clear();
  }

  void drop_frames() {
    if (shown) SDL_DestroyTexture(shown);
    if (frame) SDL_FreeSurface(frame);
    shown = nullptr;
    frame = nullptr;
    target = nullptr;
    redraw = true;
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

  SDL_Surface* make_surface(Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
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
    if (software_window) return bind_window_target(room_w, room_h, c);
    if ((shown || frame) && room_w == w && room_h == h) return;
    w = room_w;
    h = room_h;
    drop_frames();
    if (window) {
      shown = make_target();
      SDL_SetRenderTarget(renderer, shown);
      clear(c);
      SDL_SetRenderTarget(renderer, nullptr);
      return;
    }
    drop_textures();
    if (renderer) SDL_DestroyRenderer(renderer);
    frame = make_surface();
    draw_on(frame, nullptr, c);
  }

  // The software renderer is bound to the surface it draws on, so a new surface takes a new renderer and
  // the pictures are loaded again for it. `kept`, when of the room's size, is the picture it starts with.
  void draw_on(SDL_Surface* surface, SDL_Surface* kept, Colour c) {
    release_renderer();
    target = surface;
    if (kept && kept->w == w && kept->h == h) {
      SDL_BlitSurface(kept, nullptr, target, nullptr);
    } else {
      SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, Uint8(colour_red(c)), Uint8(colour_green(c)),
                                               Uint8(colour_blue(c))));
    }
    renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    redraw = true;
  }

  // The textures go with the renderer that made them.
  void release_renderer() {
    drop_textures();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }

  // A software window draws on its own pixels while it is the room's size: nothing is copied to show a
  // frame. Those pixels go when the window changes size, so the last frame is kept from them first.
  void bind_window_target(int room_w, int room_h, Colour c) {
    int ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(window, &ww, &wh);  // a window on a screen of high density has more pixels than points
    const bool fits = ww == room_w && wh == room_h;
    const bool same_target = target && room_w == w && room_h == h && !window_pixels_lost;
    if (same_target && ww == bound_w && wh == bound_h) return;
    if (same_target && !on_window_pixels && !fits) {  // letterboxed still: the room's picture stays
      bound_w = ww;
      bound_h = wh;
      letterboxed = nullptr;
      return;
    }
    const bool same_room = target && room_w == w && room_h == h;
    SDL_Surface* kept = nullptr;
    if (on_window_pixels && same_room) kept = SDL_ConvertSurface(target, target->format, 0);
    release_renderer();  // before the surface it draws on goes
    if (!on_window_pixels && same_room) {
      kept = frame;
      SDL_SetSurfaceBlendMode(kept, SDL_BLENDMODE_NONE);
    }
    else if (frame) SDL_FreeSurface(frame);
    frame = nullptr;
    target = nullptr;
    w = room_w;
    h = room_h;
    bound_w = ww;
    bound_h = wh;
    window_pixels_lost = false;
    letterboxed = nullptr;
    x_pixels.reset();
    if (fits) x_pixels = XWindowPixels::open(window, w, h);
    // SDL's own surface: SDL frees the old one after a resize.
    SDL_Surface* pixels = x_pixels ? x_pixels->surface() : SDL_GetWindowSurface(window);
    on_window_pixels = fits && pixels && pixels->w == w && pixels->h == h;
    if (on_window_pixels) {
      draw_on(pixels, kept, c);
    } else {
      frame = make_surface(pixels ? pixels->format->format : Uint32(SDL_PIXELFORMAT_ARGB8888));
      SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
      draw_on(frame, kept, c);
    }
    if (kept) SDL_FreeSurface(kept);
  }

  void begin(Colour background) {
    // The pictures and texts of a screen left behind give their memory back to the system; a screen
    // shown again loads them again under its fade-in.
    if (++recorded % kUnusedFrames == 0) {
      bool dropped = drop_sprites_unused_since(recorded - kUnusedFrames);
      for (TextureCache* cache : {&texts, &turned}) dropped |= cache->drop_unused_since(recorded - kUnusedFrames, retired);
      if (dropped) {
        free_retired();
        malloc_trim(0);
      }
    }
    ops.clear();
    text_call = 0;
    ops_background = background;
    in_frame = true;
  }

  // Draws the recorded list where it differs from the last one drawn; true when it did.
  bool finish() {
    in_frame = false;
    const bool changed = redraw || ops_background != last_background || ops.size() != last_ops.size() ||
                         !std::equal(ops.begin(), ops.end(), last_ops.begin(), same_op);
    if (changed) {
      find_damage();
      draw_damage();
    }
    redraw = false;
    free_retired();
    return changed;
  }

  // Wherever a call differs from the call at the same place in the other list, both calls' pixels; every
  // other pixel is made by the same calls in the same order in both frames, so it stands as it was.
  void find_damage() {
    reaches.resize(ops.size());
    for (std::size_t i = 0; i < ops.size(); ++i) reaches[i] = reach_of(ops[i]);
    damage.clear();
    if (redraw || ops_background != last_background) {
      damage.whole(w, h);
      return;
    }
    for (std::size_t i = 0; i < std::max(ops.size(), last_ops.size()); ++i) {
      const bool now = i < ops.size(), before = i < last_ops.size();
      if (now && before && same_op(ops[i], last_ops[i])) continue;
      if (now) damage.add(reaches[i], w, h);
      if (before) damage.add(last_reaches[i], w, h);
    }
  }

  void draw_damage() {
    if (shown) SDL_SetRenderTarget(renderer, shown);
    const bool cleared = !covers_all(ops);
    for (const SDL_Rect& r : damage.rects()) {
      clip = r;
      SDL_RenderSetClipRect(renderer, &clip);
      if (cleared) fill(r, ops_background);
      for (std::size_t i = 0; i < ops.size(); ++i)
        if (SDL_HasIntersection(&reaches[i], &clip)) play(ops[i]);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    if (shown) {
      SDL_SetRenderTarget(renderer, nullptr);
    } else {
      SDL_RenderFlush(renderer);
      SDL_SetClipRect(target, nullptr);
    }
    std::swap(ops, last_ops);
    std::swap(reaches, last_reaches);
    last_background = ops_background;
    ++drawn;
  }

  void fill(const SDL_Rect& r, Colour c) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Uint8(colour_red(c)), Uint8(colour_green(c)), Uint8(colour_blue(c)), 255);
    SDL_RenderFillRect(renderer, &r);
  }

  // Sends the rectangles drawn again to the window: as they are when the frame was drawn on the window's own
  // pixels; else scaled into the letterbox, once the whole picture and its bars are there.
  void present_damage() {
    if (!on_window_pixels) return present_letterboxed_damage();
    const std::vector<SDL_Rect>& rects = damage.rects();
    if (x_pixels) return x_pixels->show(rects.data(), int(rects.size()));
    if (SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size())) != 0) window_pixels_lost = redraw = true;
  }

  void present_whole() {
    if (software_window) return present_software();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    Letterbox box = fit_letterbox(ow, oh, w, h);
    SDL_SetRenderTarget(renderer, nullptr);
    // The bars are black; with none, the frame covers the window.
    if (box.x > 0 || box.y > 0 || box.w < ow || box.h < oh) {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
    }
    if (box.scale > 0) {
      SDL_Rect dst{box.x, box.y, box.w, box.h};
      SDL_SetTextureBlendMode(shown, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(renderer, shown, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
  }

  void present_software() {
    bind_window_target(w, h, last_background);
    if (x_pixels) {
      const SDL_Rect all{0, 0, w, h};
      return x_pixels->show(&all, 1);
    }
    if (on_window_pixels) {
      if (SDL_UpdateWindowSurface(window) != 0) window_pixels_lost = redraw = true;
      return;
    }
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    letterboxed = nullptr;
    if (!pixels) return;
    const Letterbox box = fit_letterbox(pixels->w, pixels->h, w, h);
    if (box.x > 0 || box.y > 0 || box.w < pixels->w || box.h < pixels->h)
      SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 0, 0, 0));
    if (box.scale > 0) {
      SDL_Rect dst{box.x, box.y, box.w, box.h};
      if (scalable_into(pixels)) {
        scaler.draw(frame, pixels, box, dst);
        letterboxed = pixels;
        letterboxed_w = pixels->w;
        letterboxed_h = pixels->h;
      } else {
        SDL_BlitScaled(frame, nullptr, pixels, &dst);
      }
    }
    SDL_UpdateWindowSurface(window);
  }

  bool scalable_into(const SDL_Surface* pixels) const {
    return frame && pixels->format->format == frame->format->format && pixels->format->BytesPerPixel == 4;
  }

  void present_letterboxed_damage() {
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    if (!pixels || pixels != letterboxed || pixels->w != letterboxed_w || pixels->h != letterboxed_h)
      return present_whole();
    const Letterbox box = fit_letterbox(pixels->w, pixels->h, w, h);
    std::vector<SDL_Rect>& sent = letterboxed_rects;
    sent.clear();
    for (const SDL_Rect& r : damage.rects()) {
      const SDL_Rect in_window = scaler.reach(box, w, h, r);
      if (in_window.w <= 0 || in_window.h <= 0) continue;
      scaler.draw(frame, pixels, box, in_window);
      sent.push_back(in_window);
    }
    if (!sent.empty() && SDL_UpdateWindowSurfaceRects(window, sent.data(), int(sent.size())) != 0) letterboxed = nullptr;
  }

  void play(const DrawOp& op) {
    const SDL_Color& c = op.colour;
    if (op.kind == DrawOp::Copy) {
      SDL_SetTextureColorMod(op.texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(op.texture, c.a);
      SDL_SetTextureBlendMode(op.texture, op.blend);
      const SDL_Rect* src = op.whole ? nullptr : &op.src;
      if (op.angle == 0 && op.flip == 0) SDL_RenderCopyF(renderer, op.texture, src, &op.dst);
      else SDL_RenderCopyExF(renderer, op.texture, src, &op.dst, op.angle, &op.centre, SDL_RendererFlip(op.flip));
      return;
    }
    if (op.kind == DrawOp::Blit) {
      SDL_RenderFlush(renderer);
      if (op.blend == SDL_BLENDMODE_NONE) return copy_rows(op);
      SDL_SetClipRect(target, &clip);
      SDL_SetSurfaceAlphaMod(op.surface, c.a);
      SDL_Rect at{int(op.dst.x), int(op.dst.y), int(op.dst.w), int(op.dst.h)};
      SDL_BlitSurface(op.surface, op.whole ? nullptr : &op.src, target, &at);
      return;
    }
    if (op.kind == DrawOp::Fill && target && c.a < 255) {
      SDL_RenderFlush(renderer);
      SDL_Rect whole{int(op.dst.x), int(op.dst.y), std::max(1, int(op.dst.w)), std::max(1, int(op.dst.h))};
      if (SDL_IntersectRect(&whole, &clip, &whole)) blend_fill(target, whole, make_colour(c.r, c.g, c.b), c.a);
      return;
    }
    SDL_SetRenderDrawBlendMode(renderer, op.blend);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    op.kind == DrawOp::Fill ? SDL_RenderFillRectF(renderer, &op.dst) : SDL_RenderDrawRectF(renderer, &op.dst);
  }

  // A first call that copies an opaque picture over the whole frame leaves nothing of the clearing to see.
  bool covers_all(const std::vector<DrawOp>& list) const {
    if (list.empty()) return false;
    const DrawOp& op = list.front();
    return (op.kind == DrawOp::Copy || op.kind == DrawOp::Blit) && op.blend == SDL_BLENDMODE_NONE && op.angle == 0 &&
           op.flip == 0 &&
           op.dst.x <= 0 && op.dst.y <= 0 && op.dst.x + op.dst.w >= w && op.dst.y + op.dst.h >= h;
  }

  // The last shown frame as RGB bytes, even when asked for in the middle of recording the next one.
  bool read_shown(void* rgb, int pitch) {
    if (target) return SDL_ConvertPixels(w, h, target->format->format, target->pixels, target->pitch,
                                         SDL_PIXELFORMAT_RGB24, rgb, pitch) == 0;
    SDL_Texture* was = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, shown);
    const bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb, pitch) == 0;
    SDL_SetRenderTarget(renderer, was);
    return ok;
  }

  // Copies with rotation or flip go the slow way; plain copies land on whole pixels so text stays crisp.
  void add_copy(SDL_Texture* t, const SDL_Rect* src, SDL_FRect dst, double angle, SDL_FPoint centre, int flip,
                bool plain_size, Colour c, double alpha, bool plain_copy) {
    DrawOp op;
    op.texture = t;
    op.whole = src == nullptr;
    if (src) op.src = *src;
    if (angle == 0 && flip == 0 && plain_size) {
      dst.x = std::floor(dst.x + 0.5f);
      dst.y = std::floor(dst.y + 0.5f);
    }
    op.dst = dst;
    op.angle = angle == 0 && flip == 0 ? 0 : -angle;
    op.centre = centre;
    op.flip = flip;
    op.colour = sdl_colour(c, byte_of(alpha));
    // A picture with no transparent pixel, drawn whole and upright, is copied without blending: far cheaper.
    op.blend = plain_copy && alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    ops.push_back(op);
  }

  // A surface put upright on the target's pixels at whole-pixel coordinates; an opaque one drawn at full
  // opacity is copied.
  void add_blit(SDL_Surface* s, const SDL_Rect* src, const SDL_FRect& dst, double alpha, bool opaque_pixels) {
    DrawOp op;
    op.kind = DrawOp::Blit;
    op.surface = s;
    op.whole = src == nullptr;
    if (src) op.src = *src;
    op.dst = dst;
    op.colour = sdl_colour(kWhite, byte_of(alpha));
    op.blend = opaque_pixels && op.colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    ops.push_back(op);
  }

  void add_rect(DrawOp::Kind kind, const SDL_FRect& r, Colour c, Uint8 alpha) {
    if (kind == DrawOp::Fill && alpha == 0) return;
    DrawOp op;
    op.kind = kind;
    op.dst = r;
    op.colour = sdl_colour(c, alpha);
    op.blend = kind == DrawOp::Fill && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    ops.push_back(op);
  }

  Picture picture_of(SDL_Surface* pixels) {
    const bool whole = opaque(pixels);
    // An opaque picture in the target's own format is copied without converting its pixels.
    SDL_Surface* same = whole && target && target->format->format != pixels->format->format
                            ? SDL_ConvertSurface(pixels, target->format, 0)
                            : nullptr;
    Picture p;
    p.texture = SDL_CreateTextureFromSurface(renderer, same ? same : pixels);
    p.opaque = whole;
    if (same) SDL_FreeSurface(same);
    if (p.texture) prepare(p.texture);
    return p;
  }

  Picture& sprite_picture(const SpriteInfo& s) {
    auto it = sprites.find(s.name);
    if (it != sprites.end()) {
      it->second.used = recorded;
      return it->second;
    }
    Picture p;
    SDL_Surface* loaded = IMG_Load(s.file.c_str());
    if (target && loaded && without_alpha(loaded)) {
      p = opaque_picture(loaded);  // straight into the target's format: a picture with no alpha is opaque
      SDL_FreeSurface(loaded);
    } else if (SDL_Surface* pixels = to_argb(loaded)) {
      p = target ? surface_picture(pixels) : picture_of(pixels);
      SDL_FreeSurface(pixels);
    }
    p.used = recorded;
    if (!p.texture && !p.surface) report("sprite", s.name);
    return sprites[s.name] = p;
  }

  static bool without_alpha(const SDL_Surface* s) {
    return s->format->Amask == 0 && s->format->BitsPerPixel >= 24 && !SDL_HasColorKey(const_cast<SDL_Surface*>(s));
  }

  Picture opaque_picture(SDL_Surface* pixels) {
    Picture p;
    p.opaque = true;
    p.surface = SDL_ConvertSurface(pixels, target->format, 0);
    if (p.surface) SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_BLEND);
    return p;
  }

  Picture surface_picture(SDL_Surface* pixels) {
    if (opaque(pixels)) return opaque_picture(pixels);
    Picture p;
    p.surface = SDL_DuplicateSurface(pixels);
    if (!p.surface) return p;
    SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceRLE(p.surface, 1);
    return p;
  }

  SDL_Texture* texture_of(Picture& p) {
    if (!p.texture && p.surface) {
      p.texture = SDL_CreateTextureFromSurface(renderer, p.surface);
      if (p.texture) prepare(p.texture);
    }
    return p.texture;
  }

  // Rows of an opaque surface in the target's format copied into the rectangle being drawn again.
  void copy_rows(const DrawOp& op) {
    const SDL_Rect src = op.whole ? SDL_Rect{0, 0, op.surface->w, op.surface->h} : op.src;
    const SDL_Rect at{int(op.dst.x), int(op.dst.y), src.w, src.h};
    SDL_Rect in;
    if (!SDL_IntersectRect(&at, &clip, &in)) return;
    const int bytes = op.surface->format->BytesPerPixel;
    const Uint8* from = static_cast<const Uint8*>(op.surface->pixels) +
                        std::size_t(src.y + in.y - at.y) * op.surface->pitch + std::size_t(src.x + in.x - at.x) * bytes;
    Uint8* to = static_cast<Uint8*>(target->pixels) + std::size_t(in.y) * target->pitch + std::size_t(in.x) * bytes;
    for (int y = 0; y < in.h; ++y, from += op.surface->pitch, to += target->pitch) std::memcpy(to, from, std::size_t(in.w) * bytes);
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
  const TextTexture* text_texture(const std::string& font_name, const std::string& s, Colour c, HAlign align) {
    const bool lines = s.find('\n') != std::string::npos;
    const char layout = lines ? char('0' + int(align)) : '-';
    const std::size_t place = text_call++;
    if (place < text_calls.size()) {
      const TextCall& last = text_calls[place];
      if (last.generation == texts.generation() && last.colour == c && last.layout == layout && last.text == s &&
          last.font == font_name)
        return texts.touch(last.entry, recorded);
    }
    text_key(font_name, s, c, layout);
    const TextTexture* e = texts.find(key, recorded);
    if (!e) e = render_text(font_name, s, c, align, lines);
    if (e) remember_text_call(place, font_name, s, c, layout);
    return e;
  }

  void text_key(const std::string& font_name, const std::string& s, Colour c, char layout) {
    key.assign(font_name).append(1, '\x1f');
    append_bytes(key, c);
    key.append(1, layout).append(s);
  }

  void remember_text_call(std::size_t place, const std::string& font_name, const std::string& s, Colour c, char layout) {
    if (place >= text_calls.size()) text_calls.resize(place + 1);
    TextCall& call = text_calls[place];
    call.font = font_name;
    call.text = s;
    call.colour = c;
    call.layout = layout;
    call.entry = texts.front();
    call.generation = texts.generation();
  }

  // Renders the text whose key is in `key` and keeps it.
  const TextTexture* render_text(const std::string& font_name, const std::string& s, Colour c, HAlign align, bool lines) {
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
    const SDL_Rect ink = ink_of(surface);
    TextTexture e{t, nullptr, surface->w, surface->h, ink, 0, 0, 0, c, mask_of(surface, ink)};
    SDL_FreeSurface(surface);
    if (!t) return nullptr;
    prepare(t);
    return texts.add(key, e, recorded, retired);
  }

  // A text turned by `angle` degrees about its alignment point, turned once and kept: the titles wobble
  // through a few dozen angles, and turning in software is many times dearer than copying.
  const TextTexture* turned_text(const TextTexture& upright, const std::string& font_name, const std::string& s,
                                 HAlign align, double angle, SDL_FPoint anchor) {
    text_key(font_name, s, upright.colour, s.find('\n') != std::string::npos ? char('0' + int(align)) : '-');
    key.append(1, '\x1e');
    append_bytes(key, std::lround(angle * 1000));
    append_bytes(key, std::lround(anchor.x * 2));
    append_bytes(key, std::lround(anchor.y * 2));
    if (const TextTexture* e = turned.find(key, recorded)) return e;
    const SDL_Rect& ink = upright.ink;
    if (ink.w == 0) return nullptr;
    const double rad = -angle * 3.14159265358979323846 / 180;  // clockwise on the screen
    const double cs = std::cos(rad), sn = std::sin(rad);
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    for (int corner = 0; corner < 4; ++corner) {
      const double px = ink.x + (corner & 1 ? ink.w : 0) - anchor.x, py = ink.y + (corner & 2 ? ink.h : 0) - anchor.y;
      const double tx = px * cs - py * sn, ty = px * sn + py * cs;
      if (corner == 0 || tx < min_x) min_x = tx;
      if (corner == 0 || tx > max_x) max_x = tx;
      if (corner == 0 || ty < min_y) min_y = ty;
      if (corner == 0 || ty > max_y) max_y = ty;
    }
    const int ox = int(std::ceil(-min_x)) + 1, oy = int(std::ceil(-min_y)) + 1;
    const int tw = ox + int(std::ceil(max_x)) + 1, th = oy + int(std::ceil(max_y)) + 1;
    // Turned on the processor from the text's opacity: cheaper than the renderer's own turn, and the same
    // on every renderer.
    const SDL_FPoint pivot{float(anchor.x - ink.x), float(anchor.y - ink.y)};
    SDL_Surface* pixels = turn_mask(upright.mask, ink.w, ink.h, pivot, rad, upright.colour, tw, th, ox, oy);
    if (!pixels) return nullptr;
    const TextTexture kept{nullptr, nullptr, tw, th, SDL_Rect{0, 0, tw, th}, ox, oy, 0, upright.colour, {}};
    if (target) {
      // Drawn by the processor as runs of pixels: the clear ones, most of a turned text, cost nothing.
      SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_BLEND);
      SDL_SetSurfaceRLE(pixels, 1);
      TextTexture e = kept;
      e.surface = pixels;
      return turned.add(key, e, recorded, retired);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_FreeSurface(pixels);
    if (!t) return nullptr;
    prepare(t);
    TextTexture e = kept;
    e.texture = t;
    return turned.add(key, e, recorded, retired);
  }

};

namespace {

// PNG bytes written into a string, so the caller decides how the file is put in place.
std::string* grown(SDL_RWops* rw) { return static_cast<std::string*>(rw->hidden.unknown.data1); }
Sint64 SDLCALL grow_size(SDL_RWops* rw) { return Sint64(grown(rw)->size()); }
Sint64 SDLCALL grow_seek(SDL_RWops* rw, Sint64 offset, int whence) {
  return offset == 0 && whence != RW_SEEK_SET ? Sint64(grown(rw)->size()) : -1;
}
size_t SDLCALL grow_read(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t SDLCALL grow_write(SDL_RWops* rw, const void* from, size_t size, size_t count) {
  grown(rw)->append(static_cast<const char*>(from), size * count);
  return count;
}
int SDLCALL grow_close(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

std::string encode_png(SDL_Surface* pixels) {
  std::string png;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return png;
  rw->size = grow_size;
  rw->seek = grow_seek;
  rw->read = grow_read;
  rw->write = grow_write;
  rw->close = grow_close;
  rw->hidden.unknown.data1 = &png;
  if (IMG_SavePNG_RW(pixels, rw, 1) != 0) png.clear();
  return png;
}

}  // namespace

SdlCanvas::SdlCanvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlCanvas::~SdlCanvas() = default;

std::unique_ptr<SdlCanvas> SdlCanvas::offscreen(const AssetManifest& assets, int room_w, int room_h) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("fonts: ") + TTF_GetError());
  auto impl = std::make_unique<Impl>(assets);
  impl->resize(room_w, room_h, kBlack);
  return std::unique_ptr<SdlCanvas>(new SdlCanvas(std::move(impl)));
}

std::unique_ptr<SdlCanvas> SdlCanvas::on_window(SDL_Window* window, const AssetManifest& assets, bool software,
                                                int room_w, int room_h) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("fonts: ") + TTF_GetError());
  auto impl = std::make_unique<Impl>(assets);
  impl->window = window;
  if (!software) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  // Without one, SDL's software renderer draws on the window's pixels (or on a picture of the room's size).
  impl->software_window = !impl->renderer;
  impl->resize(room_w, room_h, kBlack);
  // Nothing is shown before the first frame is drawn: a blank picture first would only delay it.
  return std::unique_ptr<SdlCanvas>(new SdlCanvas(std::move(impl)));
}

int SdlCanvas::room_width() const { return impl_->w; }
int SdlCanvas::room_height() const { return impl_->h; }
int SdlCanvas::cached_texts() const { return impl_->texts.size(); }
int SdlCanvas::turned_texts() const { return impl_->turned.size(); }
int SdlCanvas::cached_pictures() const { return int(impl_->sprites.size()); }
long SdlCanvas::drawn_frames() const { return impl_->drawn; }
long SdlCanvas::drawn_pixels() const {
  long area = 0;
  for (const SDL_Rect& r : impl_->damage.rects()) area += long(r.w) * r.h;
  return area;
}

std::string SdlCanvas::renderer_name() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(impl_->renderer, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

void SdlCanvas::draw_next_frame() { impl_->redraw = true; }

void SdlCanvas::begin_frame(int room_w, int room_h) {
  impl_->resize(room_w, room_h, background);
  impl_->begin(background);
}

void SdlCanvas::end_frame() {
  Impl& m = *impl_;
  if (!m.in_frame) return;
  if (m.finish() && m.window) m.present_damage();
}

void SdlCanvas::present() {
  Impl& m = *impl_;
  if (!m.window || m.in_frame || m.drawn == 0) return;
  m.present_whole();
}

void SdlCanvas::sprite(const SpriteDraw& d) {
  Impl& m = *impl_;
  if (!m.in_frame || !d.sprite || d.sprite->width <= 0 || d.sprite->height <= 0) return;
  const SpriteInfo& s = *d.sprite;
  Picture& pic = m.sprite_picture(s);
  const int frames = std::max(1, s.frames);
  const int frame = ((d.frame % frames) + frames) % frames;
  const SDL_Rect src{frame * s.width, 0, s.width, s.height};
  if (pic.surface && d.angle == 0 && d.xscale == 1 && d.yscale == 1 && d.blend == kWhite) {
    // Whole pixels, rounded as a plain copy rounds them.
    const SDL_FRect at{std::floor(float(d.x - s.xorig) + 0.5f), std::floor(float(d.y - s.yorig) + 0.5f), float(s.width),
                       float(s.height)};
    m.add_blit(pic.surface, &src, at, d.alpha, pic.opaque);
    return;
  }
  SDL_Texture* t = m.texture_of(pic);
  if (!t) return;
  const double sx = std::abs(d.xscale), sy = std::abs(d.yscale);
  // A flipped strip has its origin mirrored inside the destination rectangle.
  const double ox = (d.xscale < 0 ? s.width - s.xorig : s.xorig) * sx;
  const double oy = (d.yscale < 0 ? s.height - s.yorig : s.yorig) * sy;
  const SDL_FRect dst{float(d.x - ox), float(d.y - oy), float(s.width * sx), float(s.height * sy)};
  m.add_copy(t, &src, dst, d.angle, SDL_FPoint{float(ox), float(oy)}, flip_of(d.xscale, d.yscale), sx == 1 && sy == 1,
             d.blend, d.alpha, pic.opaque && d.angle == 0);
}

void SdlCanvas::text(double x, double y, const std::string& s, double angle, double scale) {
  Impl& m = *impl_;
  if (!m.in_frame || s.empty() || scale == 0) return;
  const TextTexture* e = m.text_texture(state.font, s, state.colour, state.halign);
  if (!e) return;
  const double k = std::abs(scale);
  const double w = e->w * k, h = e->h * k;
  const double ax = state.halign == HAlign::Left ? 0 : state.halign == HAlign::Center ? w / 2 : w;
  const double ay = state.valign == VAlign::Top ? 0 : state.valign == VAlign::Middle ? h / 2 : h;
  if (angle != 0 && scale == 1) {
    const TextTexture* t = m.turned_text(*e, state.font, s, state.halign, angle, SDL_FPoint{float(ax), float(ay)});
    if (!t) return;
    const SDL_FRect dst{float(std::lround(x) - t->ox), float(std::lround(y) - t->oy), float(t->w), float(t->h)};
    if (t->surface) m.add_blit(t->surface, nullptr, dst, state.alpha, false);
    else m.add_copy(t->texture, nullptr, dst, 0, {}, 0, true, kWhite, state.alpha, false);
    return;
  }
  m.add_copy(e->texture, nullptr, SDL_FRect{float(x - ax), float(y - ay), float(w), float(h)}, angle,
             SDL_FPoint{float(ax), float(ay)}, flip_of(scale, scale), k == 1, kWhite, state.alpha, false);
}

void SdlCanvas::rect(double x1, double y1, double x2, double y2, bool outline) {
  Impl& m = *impl_;
  if (!m.in_frame) return;
  // Both corners are inside the rectangle.
  const SDL_FRect r{float(std::min(x1, x2)), float(std::min(y1, y2)), float(std::abs(x2 - x1) + 1),
                    float(std::abs(y2 - y1) + 1)};
  m.add_rect(outline ? DrawOp::Outline : DrawOp::Fill, r, state.colour, byte_of(state.alpha));
}

void SdlCanvas::image(ImageId id, double x, double y) {
  Impl& m = *impl_;
  auto it = m.images.find(id);
  if (!m.in_frame || it == m.images.end()) return;
  const Picture& pic = m.image_picture(it->second);
  SDL_Texture* t = pic.texture;
  if (!t) return;
  const SDL_Surface* px = it->second.pixels;
  m.add_copy(t, nullptr, SDL_FRect{float(x), float(y), float(px->w), float(px->h)}, 0, {}, 0, true, kWhite,
             state.alpha, pic.opaque);
}

std::vector<Colour> SdlCanvas::shown_frame() const {
  Impl& m = *impl_;
  std::vector<Uint8> rgb(std::size_t(m.w) * m.h * 3);
  std::vector<Colour> out(std::size_t(m.w) * m.h);
  if (!m.read_shown(rgb.data(), m.w * 3)) return out;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = make_colour(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  return out;
}

std::string SdlCanvas::shown_png() {
  Impl& m = *impl_;
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, m.w, m.h, 24, SDL_PIXELFORMAT_RGB24);
  if (!pixels) return {};
  std::string png = m.read_shown(pixels->pixels, pixels->pitch) ? encode_png(pixels) : std::string();
  SDL_FreeSurface(pixels);
  return png;
}

ImageId SdlCanvas::decode_png(const std::string& bytes) {
  Impl& m = *impl_;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* pixels = rw ? to_argb(IMG_LoadTyped_RW(rw, 1, "PNG")) : nullptr;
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
  Impl& m = *impl_;
  auto it = m.images.find(id);
  if (it == m.images.end()) return;
  // A frame being recorded may name it: it goes with the cache's leftovers once that frame is drawn.
  m.retired.add(it->second.picture.texture);
  if (!m.in_frame) m.free_retired();
  SDL_FreeSurface(it->second.pixels);
  m.images.erase(it);
}

}  // namespace rt
