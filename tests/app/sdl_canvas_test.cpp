// The SDL canvas, offscreen and on a window without a GPU: what each call puts on the pixels of the shown frame.
#include "runtime/sdl/sdl_canvas.h"
#include "runtime/letterbox.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#if defined(VELMO_X_SHM)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

namespace fs = std::filesystem;
using rt::Colour;
using rt::make_colour;

constexpr Colour kRed = make_colour(255, 0, 0);
constexpr Colour kGreen = make_colour(0, 255, 0);
constexpr Colour kBlue = make_colour(0, 0, 255);
constexpr Colour kWhite = rt::kWhite;
constexpr Colour kBlack = rt::kBlack;
constexpr int kW = 300, kH = 200;

bool near(Colour a, Colour b, int tolerance) {
  return std::abs(rt::colour_red(a) - rt::colour_red(b)) <= tolerance &&
         std::abs(rt::colour_green(a) - rt::colour_green(b)) <= tolerance &&
         std::abs(rt::colour_blue(a) - rt::colour_blue(b)) <= tolerance;
}

std::string hex(Colour c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", rt::colour_red(c), rt::colour_green(c), rt::colour_blue(c));
  return buf;
}

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool any() const { return right >= 0; }
};

// A two-frame sprite strip made by the canvas itself: frame 0 red | blue, frame 1 green | white, 40x20 each,
// origin (10, 10); and a manifest that names it and a text font.
struct CanvasTest : ::testing::Test {
  fs::path dir;
  rt::AssetManifest assets;
  std::unique_ptr<rt::SdlCanvas> canvas;
  std::vector<Colour> shown;

  CanvasTest() {
    char tmpl[] = "/tmp/velmo-canvas-XXXXXX";
    dir = mkdtemp(tmpl);
    auto maker = rt::SdlCanvas::offscreen(assets, 80, 20);
    maker->begin_frame(80, 20);
    const std::pair<int, Colour> quarters[] = {{0, kRed}, {20, kBlue}, {40, kGreen}, {60, kWhite}};
    for (auto [x, c] : quarters) {
      maker->set_colour(c);
      maker->rect(x, 0, x + 19, 19);
    }
    maker->end_frame();
    EXPECT_TRUE(maker->capture_png((dir / "strip.png").string()));
    std::ofstream(dir / "manifest.txt") << "sprite sprStrip strip.png 2 40 20 10 10 0 0 39 19\n"
                                        << "font fontTest /usr/share/fonts/truetype/andika/Andika-Bold.ttf 24\n";
    EXPECT_TRUE(assets.load((dir / "manifest.txt").string()));
    canvas = rt::SdlCanvas::offscreen(assets, kW, kH);
    canvas->background = kWhite;
    canvas->set_font("fontTest");
  }
  ~CanvasTest() override { fs::remove_all(dir); }

  template <class Draw>
  void frame(Draw draw) {
    canvas->begin_frame(kW, kH);
    draw(*canvas);
    canvas->end_frame();
    shown = canvas->shown_frame();
  }
  Colour at(int x, int y) const { return shown.at(std::size_t(y) * kW + x); }

  // Where the pixels differ from the white background.
  Ink ink() const {
    Ink k;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (!near(at(x, y), kWhite, 100)) {
          k.left = std::min(k.left, x), k.right = std::max(k.right, x);
          k.top = std::min(k.top, y), k.bottom = std::max(k.bottom, y);
        }
    return k;
  }

  rt::SpriteDraw strip(double x = 100, double y = 100) {
    rt::SpriteDraw d;
    d.sprite = assets.sprite("sprStrip");
    d.x = x;
    d.y = y;
    return d;
  }
};

struct Probe {
  int x, y;
  Colour expected;
};

struct SpriteCase {
  const char* what;
  int frame;
  double xscale, yscale, angle, alpha;
  Colour blend;
  std::vector<Probe> probes;
  int tolerance;
};

TEST_F(CanvasTest, SpritesPlaceFrameOriginScaleTurnAndTint) {
  const SpriteCase cases[] = {
      {"plain frame 0 around its origin", 0, 1, 1, 0, 1, kWhite,
       {{90, 90, kRed}, {109, 109, kRed}, {110, 90, kBlue}, {129, 109, kBlue},
        {89, 95, kWhite}, {130, 95, kWhite}, {100, 89, kWhite}, {100, 110, kWhite}}, 0},
      {"frame 1", 1, 1, 1, 0, 1, kWhite, {{95, 95, kGreen}, {115, 95, kWhite}}, 0},
      {"frame 3 wraps to 1", 3, 1, 1, 0, 1, kWhite, {{95, 95, kGreen}}, 0},
      {"frame -1 wraps to 1", -1, 1, 1, 0, 1, kWhite, {{95, 95, kGreen}}, 0},
      {"mirrored about the origin", 0, -1, 1, 0, 1, kWhite,
       {{90, 95, kRed}, {109, 95, kRed}, {70, 95, kBlue}, {89, 95, kBlue}, {110, 95, kWhite}, {69, 95, kWhite}}, 0},
      {"flipped upside down about the origin", 0, 1, -1, 0, 1, kWhite,
       {{95, 90, kRed}, {95, 109, kRed}, {95, 89, kWhite}, {95, 110, kWhite}}, 0},
      {"twice as wide", 0, 2, 1, 0, 1, kWhite, {{85, 95, kRed}, {150, 95, kBlue}, {165, 95, kWhite}, {75, 95, kWhite}}, 8},
      {"twice as tall", 0, 1, 2, 0, 1, kWhite, {{95, 83, kRed}, {95, 116, kRed}, {95, 123, kWhite}, {95, 77, kWhite}}, 8},
      {"turned 90 degrees counter-clockwise", 0, 1, 1, 90, 1, kWhite,
       {{100, 75, kBlue}, {95, 105, kRed}, {100, 115, kWhite}, {120, 100, kWhite}}, 40},
      {"half transparent", 0, 1, 1, 0, 0.5, kWhite, {{95, 95, make_colour(255, 128, 128)}}, 2},
      {"tinted green", 1, 1, 1, 0, 1, kGreen, {{115, 95, kGreen}, {95, 95, kGreen}}, 0},
      {"red tinted green is black", 0, 1, 1, 0, 1, kGreen, {{95, 95, kBlack}}, 0},
  };
  for (const SpriteCase& c : cases) {
    frame([&](rt::Canvas& cv) {
      rt::SpriteDraw d = strip();
      d.frame = c.frame;
      d.xscale = c.xscale;
      d.yscale = c.yscale;
      d.angle = c.angle;
      d.alpha = c.alpha;
      d.blend = c.blend;
      cv.sprite(d);
    });
    for (const Probe& p : c.probes)
      EXPECT_TRUE(near(at(p.x, p.y), p.expected, c.tolerance))
          << c.what << " at (" << p.x << "," << p.y << "): " << hex(at(p.x, p.y)) << " not " << hex(p.expected);
  }
}

TEST_F(CanvasTest, SpriteAlphaIsItsOwnNotTheDrawingAlpha) {
  frame([&](rt::Canvas& cv) {
    cv.set_alpha(0.2);  // left over from a veil drawn before
    cv.sprite(strip());
  });
  EXPECT_EQ(at(95, 95), kRed);
}

TEST_F(CanvasTest, FramesClearToTheBackgroundInBlueHighColours) {
  canvas->set_background(make_colour(10, 20, 30));
  frame([](rt::Canvas&) {});
  EXPECT_EQ(hex(at(0, 0)), "#0a141e");
  EXPECT_EQ(hex(at(kW - 1, kH - 1)), "#0a141e");
}

TEST_F(CanvasTest, RectanglesIncludeBothCornersAndBlend) {
  frame([](rt::Canvas& cv) {
    cv.set_colour(kRed);
    cv.rect(19, 14, 10, 10);  // corners in either order
    cv.rect(50, 10, 59, 14, true);
    cv.set_colour(kBlack);
    cv.set_alpha(0.5);
    cv.rect(100, 100, 120, 120);
  });
  EXPECT_EQ(at(10, 10), kRed);
  EXPECT_EQ(at(19, 14), kRed);
  EXPECT_EQ(at(20, 14), kWhite);
  EXPECT_EQ(at(19, 15), kWhite);
  EXPECT_EQ(at(50, 10), kRed);
  EXPECT_EQ(at(59, 14), kRed);
  EXPECT_EQ(at(55, 12), kWhite) << "an outline is not filled";
  EXPECT_TRUE(near(at(110, 110), make_colour(128, 128, 128), 2)) << hex(at(110, 110));
}

struct TextCase {
  rt::HAlign h;
  rt::VAlign v;
};

TEST_F(CanvasTest, TextSitsOnItsAlignmentPoint) {
  const int ax = 150, ay = 100;
  const TextCase cases[] = {{rt::HAlign::Left, rt::VAlign::Top},
                            {rt::HAlign::Center, rt::VAlign::Middle},
                            {rt::HAlign::Right, rt::VAlign::Bottom}};
  for (const TextCase& c : cases) {
    frame([&](rt::Canvas& cv) {
      cv.set_colour(kBlack);
      cv.set_halign(c.h);
      cv.set_valign(c.v);
      cv.text(ax, ay, "HHH", 0, 1);
    });
    Ink k = ink();
    ASSERT_TRUE(k.any());
    if (c.h == rt::HAlign::Left) {
      EXPECT_TRUE(k.left >= ax && k.left < ax + 6) << k.left;
    }
    if (c.h == rt::HAlign::Center) {
      EXPECT_NEAR((k.left + k.right) / 2.0, ax, 2);
    }
    if (c.h == rt::HAlign::Right) {
      EXPECT_TRUE(k.right <= ax && k.right > ax - 6) << k.right;
    }
    if (c.v == rt::VAlign::Top) {
      EXPECT_TRUE(k.top >= ay && k.top < ay + 15) << k.top;
    }
    if (c.v == rt::VAlign::Middle) {
      EXPECT_NEAR((k.top + k.bottom) / 2.0, ay, 6);
    }
    if (c.v == rt::VAlign::Bottom) {
      EXPECT_TRUE(k.bottom <= ay && k.bottom > ay - 15) << k.bottom;
    }
  }
}

TEST_F(CanvasTest, TextTakesColourAlphaScaleAndTurn) {
  auto draw = [&](Colour c, double alpha, double angle, double scale) {
    frame([&](rt::Canvas& cv) {
      cv.set_colour(c);
      cv.set_alpha(alpha);
      cv.set_halign(rt::HAlign::Center);
      cv.set_valign(rt::VAlign::Middle);
      cv.text(150, 100, "HHHH", angle, scale);
    });
    return ink();
  };
  Ink plain = draw(kRed, 1, 0, 1);
  int reddest = 0;
  for (Colour c : shown)
    if (rt::colour_green(c) < 40 && rt::colour_blue(c) < 40 && rt::colour_red(c) > 215) ++reddest;
  EXPECT_GT(reddest, 20) << "strokes are drawn in the drawing colour";

  EXPECT_FALSE(draw(kBlack, 0, 0, 1).any()) << "alpha 0 draws nothing";

  Ink turned = draw(kBlack, 1, 90, 1);
  EXPECT_GT(turned.bottom - turned.top, turned.right - turned.left) << "a turned line stands upright";
  EXPECT_NEAR((turned.left + turned.right) / 2.0, 150, 3);

  Ink big = draw(kBlack, 1, 0, 2);
  EXPECT_NEAR(double(big.right - big.left), 2.0 * (plain.right - plain.left), 6);
}

TEST_F(CanvasTest, RenderedTextsAreCachedWithinABound) {
  frame([](rt::Canvas& cv) {
    for (int i = 0; i < 1000; ++i) cv.text(0, 0, "texto " + std::to_string(i), 0, 1);
  });
  EXPECT_GT(canvas->cached_texts(), 0);
  EXPECT_LE(canvas->cached_texts(), 256);
  const int before = canvas->cached_texts();
  frame([](rt::Canvas& cv) {
    for (int i = 0; i < 3; ++i) cv.text(0, 0, "texto 999", 0, 1);
  });
  EXPECT_EQ(canvas->cached_texts(), before) << "the same text is rendered once";
}

// Each text call first checks the texture its place in the frame found last time: a text changed in its
// words, colour or alignment at that place, or gone from the cache meanwhile, is drawn as itself.
TEST_F(CanvasTest, ATextChangedAtItsPlaceInTheFrameIsDrawnAsItself) {
  struct Step {
    const char* what;
    const char* first;
    const char* second;
    Colour colour;
    rt::HAlign align;
    int crowd;  // other texts drawn in a frame before this one, enough to push the cache's entries out
  };
  const Step steps[] = {
      {"the first frame", "Sol", "La", kBlack, rt::HAlign::Left, 0},
      {"the same frame again", "Sol", "La", kBlack, rt::HAlign::Left, 0},
      {"other words", "Fa", "La", kBlack, rt::HAlign::Left, 0},
      {"the two swapped", "La", "Fa", kBlack, rt::HAlign::Left, 0},
      {"another colour", "La", "Fa", kRed, rt::HAlign::Left, 0},
      {"lines aligned otherwise", "La\nSi", "Fa", kRed, rt::HAlign::Right, 0},
      {"the same lines", "La\nSi", "Fa", kRed, rt::HAlign::Right, 0},
      {"after the cache was emptied", "La\nSi", "Fa", kRed, rt::HAlign::Right, 1000},
  };
  for (const Step& step : steps) {
    if (step.crowd > 0)
      frame([&](rt::Canvas& cv) {
        for (int i = 0; i < step.crowd; ++i) cv.text(0, 0, "texto " + std::to_string(i), 0, 1);
      });
    auto draw = [&](rt::Canvas& cv) {
      cv.set_colour(step.colour);
      cv.set_halign(step.align);
      cv.text(150, 20, step.first, 0, 1);
      cv.set_halign(rt::HAlign::Left);
      cv.text(20, 120, step.second, 0, 1);
    };
    frame(draw);
    auto fresh = rt::SdlCanvas::offscreen(assets, kW, kH);
    fresh->background = kWhite;
    fresh->set_font("fontTest");
    fresh->begin_frame(kW, kH);
    draw(*fresh);
    fresh->end_frame();
    EXPECT_EQ(shown, fresh->shown_frame()) << step.what;
  }
}

TEST_F(CanvasTest, CaptureWritesTheLastShownFrameEvenMidFrame) {
  frame([](rt::Canvas& cv) {
    cv.set_colour(kRed);
    cv.rect(0, 0, kW, kH);
  });
  const std::string png = (dir / "pausa.png").string();
  canvas->begin_frame(kW, kH);
  canvas->set_colour(kBlue);
  canvas->rect(0, 0, kW, kH);
  ASSERT_TRUE(canvas->capture_png(png));
  canvas->end_frame();

  rt::ImageId id = canvas->load_png(png);
  ASSERT_GE(id, 0);
  frame([&](rt::Canvas& cv) { cv.image(id, 10, 20); });
  EXPECT_EQ(at(9, 20), kWhite);
  EXPECT_EQ(at(10, 20), kRed) << "the frame shown when the capture was asked for";
  EXPECT_EQ(at(kW - 1, kH - 1), kRed);
  canvas->free_image(id);
  frame([&](rt::Canvas& cv) { cv.image(id, 10, 20); });
  EXPECT_EQ(at(10, 20), kWhite) << "a freed image draws nothing";

  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"manifest.txt", "pausa.png", "strip.png"})) << "no temporary file left";
}

TEST_F(CanvasTest, CaptureAndLoadFailWithoutCrashing) {
  EXPECT_FALSE(canvas->capture_png((dir / "missing" / "x.png").string()));
  EXPECT_FALSE(canvas->capture_png(""));
  EXPECT_EQ(canvas->load_png((dir / "nothing.png").string()), -1);
  std::ofstream(dir / "garbage.png") << "not a png";
  EXPECT_EQ(canvas->load_png((dir / "garbage.png").string()), -1);
  frame([](rt::Canvas& cv) { cv.image(12345, 0, 0); });
  EXPECT_EQ(at(0, 0), kWhite);
}

TEST_F(CanvasTest, UnknownSpritesAndFontsDrawNothingAndDoNotCrash) {
  rt::SpriteInfo missing;
  missing.name = "sprMissing";
  missing.file = (dir / "missing.png").string();
  missing.width = missing.height = 10;
  frame([&](rt::Canvas& cv) {
    rt::SpriteDraw d = strip();
    d.sprite = &missing;
    cv.sprite(d);
    cv.sprite(rt::SpriteDraw{});
    cv.text(10, 10, "", 0, 1);
  });
  EXPECT_FALSE(ink().any());
  frame([](rt::Canvas& cv) {
    cv.set_colour(kBlack);
    cv.set_font("fontNobodyBaked");
    cv.text(10, 10, "Hola", 0, 1);
  });
  EXPECT_TRUE(ink().any()) << "an unknown font falls back to a baked one";
}

// A frame is drawn again only when one of its calls changed; a repeated frame leaves the shown pixels as they are.
TEST_F(CanvasTest, AFrameIsDrawnOnlyWhenItsCallsChanged) {
  struct Case {
    const char* what;
    Colour background, colour;
    double x, alpha, angle;
    const char* text;
    bool drawn;
  };
  const Case cases[] = {
      {"the same calls", kWhite, kBlack, 100, 1, 0, "Hola", false},
      {"a sprite moved", kWhite, kBlack, 101, 1, 0, "Hola", true},
      {"another colour", kWhite, kRed, 100, 1, 0, "Hola", true},
      {"another opacity", kWhite, kBlack, 100, 0.5, 0, "Hola", true},
      {"another text", kWhite, kBlack, 100, 1, 0, "Hola!", true},
      {"a text turned", kWhite, kBlack, 100, 1, 3, "Hola", true},
      {"another background", kGreen, kBlack, 100, 1, 0, "Hola", true},
  };
  for (const Case& c : cases) {
    auto draw = [&](double x, Colour background, Colour colour, double alpha, double angle, const char* text) {
      canvas->background = background;
      frame([&](rt::Canvas& cv) {
        cv.sprite(strip(x, 100));
        cv.set_colour(colour);
        cv.set_alpha(alpha);
        cv.rect(200, 10, 250, 40);
        cv.set_alpha(1);
        cv.text(20, 150, text, angle, 1);
      });
    };
    draw(100, kWhite, kBlack, 1, 0, "Hola");
    const std::vector<Colour> before = shown;
    const long drawn = canvas->drawn_frames();
    draw(c.x, c.background, c.colour, c.alpha, c.angle, c.text);
    EXPECT_EQ(canvas->drawn_frames() - drawn, c.drawn ? 1 : 0) << c.what;
    EXPECT_EQ(shown != before, c.drawn) << c.what;
  }
}

// A frame is drawn again only where its calls differ from the last frame's, and the picture is the one a
// whole drawing gives, frame after frame: a wobbling title, a sprite that moves and turns, a veil that fades,
// a text that comes and goes (so the calls after it shift).
// Frame `f` of a busy screen: a still sprite, a moving turned flipped one, a wobbling title with its shadow,
// a text that comes and goes, an outline that flickers and a black fade going out.
void busy_frame(rt::Canvas& cv, const rt::AssetManifest& assets, int f) {
  rt::SpriteDraw still;
  still.sprite = assets.sprite("sprStrip");
  still.x = 60;
  still.y = 40;
  cv.sprite(still);
  rt::SpriteDraw moving = still;
  moving.x = 100 + (f / 3) * 7 % 90;
  moving.y = 150;
  moving.angle = f % 4 == 0 ? 0 : f * 11.5;
  moving.xscale = f % 5 == 0 ? -1.5 : 1;
  moving.frame = f / 2;
  cv.sprite(moving);
  cv.set_colour(kBlack);
  cv.set_halign(rt::HAlign::Center);
  cv.set_valign(rt::VAlign::Middle);
  cv.text(150, 60, "Dorvil!", -6 + (f % 30) * 0.4, 1);
  cv.set_colour(kWhite);
  cv.text(146, 56, "Dorvil!", -6 + (f % 30) * 0.4, 1);
  cv.set_halign(rt::HAlign::Left);
  cv.set_valign(rt::VAlign::Top);
  if (f % 7 < 3) cv.text(10, 170, "Hola", 0, 1);
  cv.set_colour(kBlue);
  cv.rect(240, 120, 280, 190, f % 2 == 0);
  cv.set_alpha(std::max(0.0, 1 - f * 0.1));
  cv.set_colour(kBlack);
  cv.rect(0, 0, kW, kH);
  cv.set_alpha(1);
}

TEST_F(CanvasTest, FramesDrawnWhereTheyChangedEqualFramesDrawnWhole) {
  auto whole = rt::SdlCanvas::offscreen(assets, kW, kH);
  whole->background = kWhite;
  whole->set_font("fontTest");
  for (int f = 0; f < 40; ++f) {
    frame([&](rt::Canvas& cv) { busy_frame(cv, assets, f); });
    whole->draw_next_frame();
    whole->begin_frame(kW, kH);
    busy_frame(*whole, assets, f);
    whole->end_frame();
    ASSERT_EQ(shown, whole->shown_frame()) << "frame " << f;
  }
}

// What the player sees of a window: its pixels, row by row, and its size.
struct WindowPicture {
  int w = 0, h = 0;
  std::vector<Colour> pixels;
  Colour at(int x, int y) const { return pixels.at(std::size_t(y) * w + x); }
  bool operator==(const WindowPicture&) const = default;
};
using LookAtWindow = std::function<WindowPicture(SDL_Window*)>;

// On SDL's dummy driver the window's surface is all there is to see.
WindowPicture window_surface(SDL_Window* window) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  WindowPicture p{s->w, s->h, {}};
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + std::size_t(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(row[x], s->format, &r, &g, &b);
      p.pixels.push_back(make_colour(r, g, b));
    }
  }
  return p;
}

#if defined(VELMO_X_SHM)
// On X, what the server holds in the window: only what was sent to it.
WindowPicture x_window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  WindowPicture p;
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return p;
  SDL_GetWindowSizeInPixels(window, &p.w, &p.h);
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, unsigned(p.w), unsigned(p.h), AllPlanes,
                            ZPixmap);
  if (!image) return p;
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return int((pixel >> shift) & mask);
  };
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const unsigned long v = XGetPixel(image, x, y);
      p.pixels.push_back(make_colour(channel(v, image->red_mask), channel(v, image->green_mask), channel(v, image->blue_mask)));
    }
  XDestroyImage(image);
  return p;
}

// A virtual X server of the test's own, on a display it picks itself; none without Xvfb.
class VirtualX {
 public:
  VirtualX() {
    int ready[2];
    if (pipe(ready) != 0) return;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ready[1], 3);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>("3"),
                    const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), const_cast<char*>("-screen"),
                    const_cast<char*>("0"), const_cast<char*>("1024x768x24"), nullptr};
    if (posix_spawnp(&pid_, "Xvfb", &files, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    close(ready[1]);
    // Xvfb writes its display's number once it listens; end of file if it could not start.
    std::string number;
    char c = 0;
    while (pid_ > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualX() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
#endif

// A window without a GPU is drawn on its own pixels while it is the room's size, and through a picture of
// the room's size while it is not: in both, and across the resizes between them, it shows what the
// offscreen canvas draws, and a resize keeps the last frame on the screen. Letterboxed, the rectangles
// scaled one by one make the same picture as the whole scaled at once.
void shows_what_the_offscreen_canvas_draws(CanvasTest& t, const LookAtWindow& look) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, kW, kH, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    auto on_window = rt::SdlCanvas::on_window(window, t.assets, true, kW, kH);
    on_window->background = kWhite;
    on_window->set_font("fontTest");
    EXPECT_EQ(on_window->renderer_name(), "software");
    // The window's pixels at a room point, through the letterbox of the window's size.
    auto window_pixel = [&](int x, int y) {
      const WindowPicture p = look(window);
      const rt::Letterbox box = rt::fit_letterbox(p.w, p.h, kW, kH);
      return p.at(box.x + int((x + 0.5) * box.scale), box.y + int((y + 0.5) * box.scale));
    };
    const struct {
      int window_w, window_h;
    } sizes[] = {{kW, kH}, {2 * kW, kH}, {2 * kW, 2 * kH}, {437, 251}, {kW, kH}};
    int f = 0;
    for (const auto& size : sizes) {
      if (f > 0) {
        const std::vector<Colour> before = on_window->shown_frame();
        SDL_SetWindowSize(window, size.window_w, size.window_h);
        on_window->present();
        EXPECT_EQ(on_window->shown_frame(), before) << "the last frame is kept across a resize to "
                                                     << size.window_w << "x" << size.window_h;
        EXPECT_EQ(window_pixel(60, 40), before[40 * kW + 60]) << "and shown at once";
      }
      for (int i = 0; i < 12; ++i, ++f) {
        on_window->begin_frame(kW, kH);
        busy_frame(*on_window, t.assets, f);
        on_window->end_frame();
        t.frame([&](rt::Canvas& cv) { busy_frame(cv, t.assets, f); });
        ASSERT_EQ(on_window->shown_frame(), t.shown) << "frame " << f;
        for (auto [x, y] : {std::pair{60, 40}, std::pair{245, 150}, std::pair{290, 110}})
          ASSERT_EQ(window_pixel(x, y), t.shown[std::size_t(y) * kW + x]) << "frame " << f << " at " << x << "," << y;
        // Only the changed rectangles were sent (and scaled, letterboxed): they make the whole picture.
        const WindowPicture partly = look(window);
        on_window->present();
        ASSERT_TRUE(partly == look(window)) << "frame " << f << " in " << partly.w << "x" << partly.h;
      }
    }
    const long drawn = on_window->drawn_frames();
    on_window->begin_frame(kW, kH);
    busy_frame(*on_window, t.assets, f - 1);
    on_window->end_frame();
    EXPECT_EQ(on_window->drawn_frames(), drawn) << "the same calls draw nothing";
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(CanvasTest, ASoftwareWindowShowsWhatTheOffscreenCanvasDraws) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  shows_what_the_offscreen_canvas_draws(*this, window_surface);
}

#if defined(VELMO_X_SHM)
// On X the window's pixels are shared with the server and sent without waiting on it: the server shows
// every frame, whole, and after every resize.
TEST_F(CanvasTest, AWindowOnXShowsWhatTheOffscreenCanvasDraws) {
#if defined(__SANITIZE_ADDRESS__)
  // SDL's X11 and D-Bus libraries keep a few allocations to the end, some in libraries unloaded by then;
  // the sanitizer still checks every access of the test.
  __lsan::ScopedDisabler keep_theirs;
#endif
  VirtualX x;
  if (x.display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  shows_what_the_offscreen_canvas_draws(*this, x_window);
}
#endif

// A title that wobbles over a still screen costs the title's box, not the screen.
TEST_F(CanvasTest, AWobblingTextIsDrawnAgainInItsBoxAlone) {
  for (double angle : {-6.0, -5.6, -5.2}) {
    frame([&](rt::Canvas& cv) {
      cv.sprite(strip(60, 40));
      cv.rect(200, 150, 280, 190);
      cv.set_colour(kBlack);
      cv.text(20, 100, "Hola", angle, 1);
    });
  }
  EXPECT_GT(canvas->drawn_pixels(), 0);
  EXPECT_LT(canvas->drawn_pixels(), kW * kH / 8);
  const long drawn = canvas->drawn_frames();
  frame([&](rt::Canvas& cv) {
    cv.sprite(strip(60, 40));
    cv.rect(200, 150, 280, 190);
    cv.set_colour(kBlack);
    cv.text(20, 100, "Hola", -5.2, 1);
  });
  EXPECT_EQ(canvas->drawn_frames(), drawn) << "the same calls draw nothing";
}

// The titles wobble through a few angles: each turned text is made once per angle, then copied.
TEST_F(CanvasTest, TurnedTextsAreMadeOncePerAngleAndLandLikeTurnedCopies) {
  const double angles[] = {-6, -3, 0.4, 3, 6};
  for (int round = 0; round < 3; ++round)
    for (double a : angles)
      frame([&](rt::Canvas& cv) {
        cv.set_colour(kBlack);
        cv.set_halign(rt::HAlign::Center);
        cv.set_valign(rt::VAlign::Middle);
        cv.text(150, 100, "Dorvil!", a, 1);
      });
  EXPECT_EQ(canvas->turned_texts(), 5);
  // The turn is about the alignment point: the ink stays centred on it and leans with the angle.
  const Ink leaning = ink();
  EXPECT_NEAR((leaning.left + leaning.right) / 2.0, 150, 3);
  EXPECT_NEAR((leaning.top + leaning.bottom) / 2.0, 100, 3);
  auto dark_rows_at = [&](int x) {
    int sum = 0, n = 0;
    for (int y = 0; y < kH; ++y)
      if (near(at(x, y), kBlack, 120)) sum += y, ++n;
    return n ? double(sum) / n : 0.0;
  };
  // Turned counter-clockwise by 6 degrees, the right end of the word stands higher than the left.
  EXPECT_LT(dark_rows_at(leaning.right - 12), dark_rows_at(leaning.left + 12));
}

// A long session visits many screens: what a screen left behind drew goes after a while, and comes back
// when it is drawn again.
TEST_F(CanvasTest, PicturesAndTextsNotDrawnForAWhileAreFreedAndLoadAgain) {
  auto draw_all = [&] {
    frame([&](rt::Canvas& cv) {
      cv.sprite(strip(100, 100));
      cv.set_colour(kBlack);
      cv.text(20, 150, "Hola", 0, 1);
      cv.text(20, 170, "Hola", 5, 1);
    });
  };
  draw_all();
  const std::vector<Colour> first = shown;
  EXPECT_EQ(canvas->cached_pictures(), 1);
  for (int i = 0; i < 300; ++i) frame([](rt::Canvas&) {});
  EXPECT_EQ(canvas->cached_pictures(), 0);
  EXPECT_EQ(canvas->cached_texts(), 0);
  EXPECT_EQ(canvas->turned_texts(), 0);
  draw_all();
  EXPECT_EQ(canvas->cached_pictures(), 1);
  EXPECT_EQ(shown, first) << "loaded again, drawn the same";
}

TEST_F(CanvasTest, ARoomOfAnotherSizeGetsATargetOfItsSize) {
  canvas->begin_frame(64, 32);
  canvas->end_frame();
  EXPECT_EQ(canvas->room_width(), 64);
  EXPECT_EQ(canvas->room_height(), 32);
  EXPECT_EQ(canvas->shown_frame().size(), 64u * 32u);
}

}  // namespace
