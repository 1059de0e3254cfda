#pragma once
// Small value types shared by the engine and the game: colours, values of globals, async event maps.
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace rt {

// Colours are 24-bit numbers with blue in the high byte: 0 black, 16777215 white, 32768 green.
using Colour = int;
constexpr Colour make_colour(int r, int g, int b) { return (b << 16) | (g << 8) | r; }
constexpr int colour_red(Colour c) { return c & 0xFF; }
constexpr int colour_green(Colour c) { return (c >> 8) & 0xFF; }
constexpr int colour_blue(Colour c) { return (c >> 16) & 0xFF; }
constexpr Colour kBlack = 0;
constexpr Colour kWhite = 16777215;

// A global of the shared state, read or set by name: a real, a string, or a list of strings.
using Value = std::variant<double, std::string, std::vector<std::string>>;

// An asynchronous result (ads): keys such as "id", "type", "loaded".
using AsyncEvent = std::map<std::string, Value>;

}  // namespace rt
