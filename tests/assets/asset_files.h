#pragma once
// Reading baked files back in tests: WAV headers and samples, PNG sizes, scratch source trees.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_assets {

inline std::vector<std::uint8_t> file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
  return v;
}

struct Wav {
  bool ok = false;
  int channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> left, right;

  int length_ms() const { return static_cast<int>((left.size() * 1000 + rate / 2) / rate); }
};

// The plain 44-byte PCM header the baker writes.
inline Wav read_wav(const std::filesystem::path& p) {
  const auto b = file_bytes(p);
  Wav w;
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " || le(b, 20, 2) != 1)
    return w;
  w.channels = static_cast<int>(le(b, 22, 2));
  w.rate = static_cast<int>(le(b, 24, 4));
  w.bits = static_cast<int>(le(b, 34, 2));
  const std::uint32_t data = le(b, 40, 4);
  if (w.channels != 2 || w.bits != 16 || 44 + data != b.size()) return w;
  for (std::size_t i = 44; i + 3 < b.size(); i += 4) {
    w.left.push_back(static_cast<std::int16_t>(le(b, i, 2)));
    w.right.push_back(static_cast<std::int16_t>(le(b, i + 2, 2)));
  }
  w.ok = true;
  return w;
}

struct PngSize {
  int width = -1, height = -1;
};

inline PngSize png_size(const std::filesystem::path& p) {
  const auto b = file_bytes(p);
  if (b.size() < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return {};
  const auto be = [&b](std::size_t at) {
    return static_cast<int>((b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]);
  };
  return {be(16), be(20)};
}

// A scratch folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velmo-bake-XXXXXX").string();
    root_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return root_; }
  void write(const std::string& relative, const std::string& text) const {
    const auto p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace test_assets
