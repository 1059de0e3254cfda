// The fade-in veil: every room starts under black that clears in ten frames.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/harness.h"

namespace {

// Keeps the drawing order and takes filled and outlined rectangles alike; the callers check the
// rest.
std::vector<rt::DrawCall> rects(const rt::RecordingCanvas& c) {
  std::vector<rt::DrawCall> v;
  for (const rt::DrawCall& d : c.last_frame())
    if (d.kind == rt::DrawCall::Rect) v.push_back(d);
  return v;
}

TEST(Veil, FadesTheTitleInOverTenFramesThenGoes) {
  test::GameFixture f;
  for (int frame = 1; frame <= 10; ++frame) {
    f.frames(1);
    auto r = rects(f.canvas);
    ASSERT_EQ(r.size(), 1u) << "frame " << frame;
    // Frame 1 already shows 0.9 and frame 10 shows 0, so the tenth veil is still drawn though
    // nothing of it can be seen.
    EXPECT_NEAR(r[0].alpha, 1.0 - 0.1 * frame, 1e-9) << "frame " << frame;
    // The tolerance above would let a tiny negative through at frame 10; opacity must not fall
    // below zero even by rounding.
    EXPECT_GE(r[0].alpha, 0.0);
    EXPECT_EQ(r[0].state.colour, rt::kBlack);
    EXPECT_EQ(r[0].x, 0);
    EXPECT_EQ(r[0].y, 0);
    EXPECT_EQ(r[0].x2, 1024);
    EXPECT_EQ(r[0].y2, 768);
    EXPECT_FALSE(r[0].outline);
    EXPECT_EQ(f.canvas.last_frame().back().kind, rt::DrawCall::Rect) << "drawn over everything";
    // Canvas state outlasts a draw call, so opacity left lowered would dim whatever is drawn next.
    EXPECT_EQ(f.canvas.state.alpha, 1.0) << "opacity is back to 1 after the veil";
    EXPECT_EQ(f.canvas.state.colour, rt::kBlack) << "the colour stays black";
  }
  // The eleventh frame: the instance itself is gone, not merely transparent.
  f.frames(1);
  EXPECT_TRUE(rects(f.canvas).empty());
  EXPECT_EQ(f.game.count("objEfecto"), 0);
}

TEST(Veil, EachRoomEntryBringsOneFreshVeil) {
  test::GameFixture f;
  // Long enough for the title's own veil to end, so the one counted later belongs to the new room.
  f.frames(30);
  ASSERT_EQ(f.game.count("objEfecto"), 0);
  f.tap("objBoton");  // "NUEVO": the release frame is the new room's first
  ASSERT_EQ(f.game.room_name(), "Avatar");
  EXPECT_EQ(f.game.count("objEfecto"), 1) << "the veil made at the room's end went with the old room";
  auto r = rects(f.canvas);
  ASSERT_EQ(r.size(), 1u);
  // A veil already partly faded would show less than 0.9 here.
  EXPECT_NEAR(r[0].alpha, 0.9, 1e-9);
}

// Whatever else a room draws, its first frame carries the veil over the whole room at 0.9.
TEST(Veil, EveryRoomFadesIn) {
  // Serves only as the source of the room list; each room is then opened in a game of its own.
  test::GameFixture order;
  for (const rt::RoomDef& room : order.game.rooms()) {
    test::GameFixture f(room.name);
    f.frames(1);
    int veils = 0;
    // Rooms may draw rectangles of their own, so the veil is picked out by place, size, colour and
    // opacity together, with the size taken from the room.
    for (const rt::DrawCall& d : f.canvas.last_frame())
      if (d.kind == rt::DrawCall::Rect && d.x == 0 && d.y == 0 && d.x2 == room.width && d.y2 == room.height &&
          d.state.colour == rt::kBlack && std::abs(d.alpha - 0.9) < 1e-9)
        ++veils;
    EXPECT_EQ(veils, 1) << room.name;
  }
}

}  // namespace
