// The room picture in windows of every shape, and pointer positions mapped back into the room.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/letterbox.h"

namespace {

// Checks how the room picture is fitted into a window and how window positions are carried back
// into room coordinates. A table fixes the exact scale and box for chosen window sizes, then hands
// that same box and some pointer positions to window_to_room, where an empty result means the
// position is in a bar. A second test sweeps many more window sizes and checks only the bounds of
// the corner pixels, which reaches roundings the table does not list. The numbers in the table
// hold only for the room size below.
constexpr int kRoomW = 1024, kRoomH = 768;

struct Point {
  double wx, wy;
  std::optional<std::pair<double, double>> room;  // nullopt: in a bar
};

// The box is in window pixels. Its scale is the smaller of ww / 1024 and wh / 768, and x and y are
// half the leftover space, rounded down: 1366x768 has 342 columns left over, so x is 171. A window
// with a side of zero expects an all-zero box.
struct Case {
  int ww, wh;
  double scale;
  int x, y, w, h;
  std::vector<Point> points;
};

const std::pair<double, double> kCentre{512, 384};

TEST(Letterbox, FitsCentresAndMapsBack) {
  const Case cases[] = {
      {1024, 768, 1.0, 0, 0, 1024, 768,
       {{0, 0, std::pair{0.0, 0.0}}, {1023, 767, std::pair{1023.0, 767.0}}, {512, 384, kCentre},
        {1024, 0, std::nullopt}, {0, 768, std::nullopt}, {-1, 10, std::nullopt}}},
      {2048, 1536, 2.0, 0, 0, 2048, 1536,
       {{0, 0, std::pair{0.0, 0.0}}, {2047, 1535, std::pair{1023.5, 767.5}}, {1024, 768, kCentre}}},
      {1920, 1080, 1.40625, 240, 0, 1440, 1080,  // bars left and right
       {{240, 0, std::pair{0.0, 0.0}}, {960, 540, kCentre}, {1679, 1079, std::pair{1439 / 1.40625, 1079 / 1.40625}},
        {239, 500, std::nullopt}, {1680, 500, std::nullopt}, {0, 0, std::nullopt}, {1919, 1079, std::nullopt}}},
      {800, 800, 0.78125, 0, 100, 800, 600,  // bars top and bottom
       {{0, 100, std::pair{0.0, 0.0}}, {400, 400, kCentre}, {799, 699, std::pair{799 / 0.78125, 599 / 0.78125}},
        {400, 99, std::nullopt}, {400, 700, std::nullopt}, {0, 0, std::nullopt}}},
      {640, 480, 0.625, 0, 0, 640, 480, {{320, 240, kCentre}, {639, 479, std::pair{639 / 0.625, 479 / 0.625}}}},
      {768, 1024, 0.75, 0, 224, 768, 576,  // a phone held upright
       {{384, 512, kCentre}, {0, 223, std::nullopt}, {0, 224, std::pair{0.0, 0.0}}, {0, 800, std::nullopt}}},
      {1366, 768, 1.0, 171, 0, 1024, 768, {{683, 384, std::pair{512.0, 384.0}}, {170, 0, std::nullopt}}},
      {1025, 768, 1.0, 0, 0, 1024, 768, {{1024, 0, std::nullopt}, {1023, 0, std::pair{1023.0, 0.0}}}},
      {1000, 700, 700.0 / 768, 33, 0, 933, 700, {{500, 350, std::pair{467 / (700.0 / 768), 350 / (700.0 / 768)}}}},
      {0, 0, 0, 0, 0, 0, 0, {{0, 0, std::nullopt}}},  // minimised
      {1024, 0, 0, 0, 0, 0, 0, {{0, 0, std::nullopt}}},
  };
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.ww) + "x" + std::to_string(c.wh);
    rt::Letterbox b = rt::fit_letterbox(c.ww, c.wh, kRoomW, kRoomH);
    EXPECT_DOUBLE_EQ(b.scale, c.scale) << where;
    EXPECT_EQ(b.x, c.x) << where;
    EXPECT_EQ(b.y, c.y) << where;
    EXPECT_EQ(b.w, c.w) << where;
    EXPECT_EQ(b.h, c.h) << where;
    EXPECT_LE(b.x + b.w, c.ww) << where;
    EXPECT_LE(b.y + b.h, c.wh) << where;
    for (const Point& p : c.points) {
      auto room = rt::window_to_room(b, p.wx, p.wy);
      const std::string at = where + " at " + std::to_string(p.wx) + "," + std::to_string(p.wy);
      // An assertion rather than an expectation, because both optionals are dereferenced below
      // once room is known to hold a value.
      ASSERT_EQ(room.has_value(), p.room.has_value()) << at;
      if (!room) continue;
      EXPECT_NEAR(room->first, p.room->first, 1e-9) << at;
      EXPECT_NEAR(room->second, p.room->second, 1e-9) << at;
    }
  }
}

// Every pixel inside the picture maps inside the room, whatever the rounding of the box.
TEST(Letterbox, InsidePixelsNeverLeaveTheRoom) {
  for (int ww = 1; ww <= 1400; ww += 37)
    for (int wh = 1; wh <= 1100; wh += 29) {
      rt::Letterbox b = rt::fit_letterbox(ww, wh, kRoomW, kRoomH);
      for (auto [px, py] : {std::pair{b.x, b.y}, std::pair{b.x + b.w - 1, b.y + b.h - 1}}) {
        auto room = rt::window_to_room(b, px, py);
        // A side that came out as zero leaves no pixel inside the box, so even its corner
        // positions must map to nothing.
        if (b.w == 0 || b.h == 0) {
          EXPECT_FALSE(room);
          continue;
        }
        ASSERT_TRUE(room) << ww << "x" << wh;
        EXPECT_GE(room->first, 0);
        EXPECT_GE(room->second, 0);
        // The bound is strict: room coordinates run from 0 up to, but not including, the room
        // size.
        EXPECT_LT(room->first, kRoomW) << ww << "x" << wh;
        EXPECT_LT(room->second, kRoomH) << ww << "x" << wh;
      }
    }
}

}  // namespace
