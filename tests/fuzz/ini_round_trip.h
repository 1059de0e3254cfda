#pragma once
// The INI document's round trip over any bytes, shared by the fuzz target and the corpus test.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The first byte picks the form of the rest:
// - even: INI text. What it parses to is written, parsed again and written again: both writes must agree,
//   so a file the game wrote itself always reads back cleanly.
// - odd: a list of writes, each a kind byte and length-prefixed section and key (any bytes), then a string
//   (length-prefixed) or a real (8 bytes). After writing, parsing the text gives every last value back.
// Answers "" when all holds, else what went wrong.
std::string ini_round_trip_fault(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
