// The level numbers of the world pages on real pixels: every digit of every node, 100 to 113 included,
// stands on the white of its disc, never on the ring around it or on the road behind. The four worlds'
// discs share one shape, and the treble pages hold every number from 1 to 113.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/pixel_screen.h"
#include "worlds/level_node.h"

namespace {

bool white(rt::Colour c) {
  return rt::colour_red(c) >= 250 && rt::colour_green(c) >= 250 && rt::colour_blue(c) >= 250;
}

TEST(NodeLabelPixels, EveryLevelNumberStandsInsideItsDisc) {
  for (const char* page : {"MundosSol", "MundosSol2"}) {
    SCOPED_TRACE(page);
    test::PixelScreen screen(page);  // past the fade-in, the ratings laid
    rt::Game& game = screen.game;
    rt::SdlCanvas* canvas = screen.canvas.get();

    std::vector<velmo::worlds::LevelNode*> nodes;
    for (rt::Instance* i : game.instances("objMundos")) nodes.push_back(dynamic_cast<velmo::worlds::LevelNode*>(i));
    ASSERT_FALSE(nodes.empty());
    canvas->draw_next_frame();
    game.frame();
    const std::vector<rt::Colour> labelled = canvas->shown_frame();
    // A node without a level draws its disc and plate alone (in the treble look).
    std::vector<int> ids;
    for (auto* n : nodes) {
      ids.push_back(n->ID);
      n->ID = 0;
    }
    canvas->draw_next_frame();
    game.frame();
    const std::vector<rt::Colour> bare = canvas->shown_frame();

    for (std::size_t k = 0; k < nodes.size(); ++k) {
      const auto* n = nodes[k];
      int ink = 0, off_disc = 0;
      // The number's band: from the node's top down to its score plate at y + 44.
      for (int y = int(n->y); y < int(n->y) + 44; ++y)
        for (int x = int(n->x) - 12; x < int(n->x) + 64; ++x) {
          const std::size_t i = std::size_t(y) * 1024 + std::size_t(x);
          if (labelled[i] == bare[i]) continue;
          ++ink;
          off_disc += !white(bare[i]);
        }
      EXPECT_GT(ink, 40) << "level " << ids[k] << " drew its number";
      EXPECT_EQ(off_disc, 0) << "pixels of node " << ids[k] << "'s number off the white of its disc";
    }
  }
}

}  // namespace
