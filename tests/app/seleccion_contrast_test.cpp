// The mode-choice headings on real pixels: white on the band behind them at a contrast a young reader can
// take (WCAG's 3:1 for large text at least), at every tilt of their wobble.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shell/menus.h"
#include "tests/app/pixel_screen.h"

namespace {

double channel(int v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(rt::Colour c) {
  return 0.2126 * channel(rt::colour_red(c)) + 0.7152 * channel(rt::colour_green(c)) +
         0.0722 * channel(rt::colour_blue(c));
}

double contrast_with_white(rt::Colour c) { return 1.05 / (luminance(c) + 0.05); }

bool whiteish(rt::Colour c) {
  return rt::colour_red(c) >= 245 && rt::colour_green(c) >= 245 && rt::colour_blue(c) >= 245;
}

struct Lowest {
  double ratio = 1e9;
  int x = -1, y = -1;
  int pixels = 0;
};

TEST(SeleccionHeadings, WhiteHeadingsStandOutFromTheirBandAtEveryTilt) {
  test::PixelScreen screen("Seleccion");
  rt::Game& game = screen.game;
  rt::SdlCanvas* canvas = screen.canvas.get();
  auto* headings = dynamic_cast<velmo::SelectionDisplay*>(game.first("objControlSeleccion"));
  ASSERT_NE(headings, nullptr);

  // Each case is drawn at `angle` after the frame's step: the step moves it 0.4 the way it turns.
  const struct {
    double set;
    velmo::WobbleDirection direction;
  } tilts[] = {{6.4, velmo::WobbleDirection::Right}, {0.4, velmo::WobbleDirection::Right},
               {-6.4, velmo::WobbleDirection::Left}};
  for (const auto& t : tilts) {
    SCOPED_TRACE(t.set);
    headings->visible = false;
    game.frame();
    const std::vector<rt::Colour> bare = canvas->shown_frame();
    headings->visible = true;
    headings->TituloAngle = t.set;
    headings->TituloDirection = t.direction;
    game.frame();
    const std::vector<rt::Colour> drawn = canvas->shown_frame();
    ASSERT_EQ(bare.size(), drawn.size());

    Lowest low;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      if (!whiteish(drawn[i]) || drawn[i] == bare[i]) continue;  // the white copies' ink only
      ++low.pixels;
      const double r = contrast_with_white(bare[i]);
      if (r < low.ratio) low = {r, int(i % 1024), int(i / 1024), low.pixels};
    }
    EXPECT_GT(low.pixels, 4000) << "the four white headings were drawn";
    EXPECT_GE(low.ratio, 3.0) << "at (" << low.x << ", " << low.y << ")";
    RecordProperty("lowest_contrast_at_" + std::to_string(t.set), std::to_string(low.ratio));
  }
}

}  // namespace
