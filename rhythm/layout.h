#pragma once
// Where things stand in a lesson room and in the drill room. The symbols travel left along the staff
// line: the arming zone first, then the hit zone, then the end line.
namespace velmo::rhythm::layout {

// Every symbol, bar line and end marker starts here and moves left at kSpeed pixels a frame.
constexpr double kSpawnX = 660, kSpawnY = 245;
constexpr double kSpeed = 3;

// The hit zone's centre (its image is centred on its position). The arming zone lies a few pixels to
// its right, so a note opens the first-hit gate just before it can be tapped, and never before the note
// ahead of it (an eighth, 90 px away) has left the hit zone.
constexpr double kHitZoneX = 280, kHitZoneY = kSpawnY;
constexpr double kArmingX = 300, kArmingY = kSpawnY;
// Close behind the hit zone: a rest leaves the hit zone and pays its point before the note behind it is
// armed, so the clave sound stays with the notes that were tapped.
constexpr double kEndLineX = 230, kEndLineY = kSpawnY;

// The Tap button under the hit zone, big enough for a small hand.
constexpr double kTapX = 230, kTapY = 470;

// The lesson card, placed so that its staff line runs through the spawn point.
constexpr double kCardX = 90, kCardY = 140;

}  // namespace velmo::rhythm::layout
