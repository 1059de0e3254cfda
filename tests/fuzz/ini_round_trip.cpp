/*
 * Turns arbitrary bytes into INI work and describes the first thing that does not survive writing
 * and parsing. The parity of the first byte chooses between giving the rest to the parser as text
 * and decoding it through Bytes into a list of writes. Those writes go both into a document and
 * into a map of expected values, which is checked against the document parsed back.
 */
#include "tests/fuzz/ini_round_trip.h"

#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "runtime/storage.h"

namespace fuzz {

namespace {

class Bytes {
 public:
  Bytes(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
  bool empty() const { return at_ >= n_; }
  // Past the end it gives 0, so a record cut short still decodes.
  std::uint8_t byte() { return empty() ? 0 : d_[at_++]; }
  std::string field() {
    std::size_t len = std::min<std::size_t>(byte(), n_ - at_);
    std::string s(reinterpret_cast<const char*>(d_ + at_), len);
    at_ += len;
    return s;
  }
  double real() {
    unsigned char raw[8] = {};
    for (unsigned char& c : raw) c = byte();
    double v;
    // Copies the bits as they are, so NaN and infinities can come out and the caller has to filter
    // them.
    std::memcpy(&v, raw, sizeof v);
    return v;
  }

 private:
  const std::uint8_t* d_;
  std::size_t n_, at_ = 0;
};

std::string text_round_trip(const std::string& text) {
  const std::string once = rt::IniDocument::parse(text).serialise();
  const std::string twice = rt::IniDocument::parse(once).serialise();
  return once == twice ? "" : "a written document reads back different:\n" + once + "\n---\n" + twice;
}

struct Written {
  bool is_string;
  std::string text;
  double real;
};

std::string writes_round_trip(Bytes in) {
  rt::IniDocument doc;
  std::map<std::pair<std::string, std::string>, Written> expected;
  while (!in.empty()) {
    const bool is_string = in.byte() & 1;
    std::string section = in.field(), key = in.field();
    // The value is not read before skipping, so its bytes are decoded as the next record.
    if (key.empty()) continue;  // the game names every key; an empty name has no written form
    if (is_string) {
      std::string v = in.field();
      doc.write_string(section, key, v);
      // Assignment replaces an earlier write to the same section and key, its kind included, so
      // the last one counts.
      expected[{section, key}] = Written{true, v, 0};
    } else {
      double v = in.real();
      if (!std::isfinite(v)) continue;  // the game stores finite numbers only
      doc.write_real(section, key, v);
      expected[{section, key}] = Written{false, {}, v};
    }
  }
  const std::string text = doc.serialise();
  const rt::IniDocument back = rt::IniDocument::parse(text);
  if (back.serialise() != text) return "the written text does not read back as itself:\n" + text;
  for (const auto& [where, w] : expected) {
    const auto& [section, key] = where;
    if (!back.has(section, key)) return "lost [" + section + "] " + key + " in:\n" + text;
    if (w.is_string && back.read_string(section, key, "") != w.text) return "string changed: " + key + " in:\n" + text;
    // NaN equals nothing, so a value that falls back to the default is reported too. The
    // comparison is exact, with no tolerance for rounding.
    if (!w.is_string && back.read_real(section, key, std::nan("")) != w.real)
      return "real changed: " + key + " in:\n" + text;
  }
  return {};
}

}  // namespace

std::string ini_round_trip_fault(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  if (data[0] % 2 == 0) return text_round_trip(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  return writes_round_trip(Bytes(data + 1, size - 1));
}

}  // namespace fuzz
