// Pointer input through the platform: window points reach the room through the letterbox at any window size.
#include "runtime/sdl/sdl_platform.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>

#include "runtime/game.h"

namespace {

// A 3x3 box around its position that counts what reaches it.
class Probe : public rt::Instance {
 public:
  void on_create() override {
    set_sprite("sprProbe");
    visible = false;  // a box to hit, no picture
  }
  void on_press() override { ++presses; }
  void on_release() override { ++releases; }
  int presses = 0, releases = 0;
};

struct PlatformTest : ::testing::Test {
  rt::AssetManifest assets;
  rt::MemoryStore store;
  std::unique_ptr<rt::SdlPlatform> platform;
  std::unique_ptr<rt::Game> game;

  void open(bool headless) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a real window without a display
    rt::SpriteInfo probe;
    probe.name = "sprProbe";
    probe.width = probe.height = 3;
    probe.xorig = probe.yorig = 1;
    probe.bbox = {0, 0, 2, 2};
    assets.add_sprite(probe);
    rt::PlatformOptions o;
    o.headless = headless;
    o.mute = true;
    platform = std::make_unique<rt::SdlPlatform>(o, assets);
    game = std::make_unique<rt::Game>(
        rt::Backends{&platform->canvas(), &platform->audio(), &store, nullptr, &assets, [] { return 1u; }});
    game->register_type<Probe>("Probe");
    game->add_room(rt::RoomDef{"Room", 1024, 768, 60, rt::kWhite, {}});
    game->start();
  }

  // How many queued presses reach a probe placed at the room point.
  int presses_at(double rx, double ry) {
    auto* p = static_cast<Probe*>(game->create("Probe", rx, ry));
    game->frame();
    int n = p->presses;
    p->destroy();
    return n;
  }
};

struct MappingCase {
  int window_w, window_h;
  double wx, wy;
  std::optional<std::pair<double, double>> room;  // none: on a bar
};

TEST_F(PlatformTest, WindowPointsMapIntoTheRoomThroughTheLetterbox) {
  open(false);
  const MappingCase cases[] = {
      {1024, 768, 512, 384, std::pair{512.0, 384.0}},
      {1024, 768, 0, 0, std::pair{0.0, 0.0}},
      {2048, 768, 522, 10, std::pair{10.0, 10.0}},  // bars left and right
      {2048, 768, 100, 100, std::nullopt},
      {2048, 768, 1540, 100, std::nullopt},
      {512, 768, 256, 384, std::pair{512.0, 384.0}},  // bars above and below, half size
      {512, 768, 256, 100, std::nullopt},
      {2048, 1536, 1024, 768, std::pair{512.0, 384.0}},
      {800, 600, 400, 300, std::pair{512.0, 384.0}},
  };
  for (const MappingCase& c : cases) {
    platform->set_window_size(c.window_w, c.window_h);
    const std::string what = std::to_string(c.window_w) + "x" + std::to_string(c.window_h) + " at " +
                             std::to_string(int(c.wx)) + "," + std::to_string(int(c.wy));
    const bool mapped = platform->pointer(*game, true, c.wx, c.wy);
    ASSERT_EQ(mapped, c.room.has_value()) << what;
    if (c.room) {
      EXPECT_EQ(presses_at(c.room->first, c.room->second), 1) << what;
    }
    game->frame();
  }
}

TEST_F(PlatformTest, ReleasesMapLikePresses) {
  open(false);
  platform->set_window_size(2048, 768);
  ASSERT_TRUE(platform->pointer(*game, false, 522, 10));
  auto* p = static_cast<Probe*>(game->create("Probe", 10, 10));
  game->frame();
  EXPECT_EQ(p->releases, 1);
  EXPECT_EQ(p->presses, 0);
}

TEST_F(PlatformTest, HeadlessMapsOneToOne) {
  open(true);
  EXPECT_TRUE(platform->headless());
  EXPECT_TRUE(platform->pointer(*game, true, 300, 200));
  EXPECT_EQ(presses_at(300, 200), 1);
  EXPECT_TRUE(platform->pump(*game));
}

// Drawing through a GL that runs on the processor costs cores: those names get SDL's software renderer.
TEST(RendererChoice, SoftwareGlIsToldFromHardware) {
  struct Case {
    const char* gl;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::is_software_gl(c.gl), c.software) << c.gl;
}

TEST(RendererChoice, TheEnvironmentDecidesWhenItNamesADriver) {
  setenv("SDL_RENDER_DRIVER", "software", 1);
  EXPECT_TRUE(rt::choose_renderer().software);
  setenv("SDL_RENDER_DRIVER", "opengl", 1);
  EXPECT_FALSE(rt::choose_renderer().software);
  unsetenv("SDL_RENDER_DRIVER");
}

}  // namespace
