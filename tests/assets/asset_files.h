/*
 * Lets tests judge a bake by the files it leaves. A failed read comes back as a value: a Sound
 * whose ok stays false, a PngSize of -1 by -1, or an empty byte vector, so callers check for
 * these. The PNG path reads header fields only, while the sound path decodes the whole stream. A
 * TempDir owns its folder from construction to destruction, so nothing under it can be read
 * afterwards.
 */
#pragma once
// Reading baked files back in tests: decoded Ogg Vorbis samples, PNG sizes, scratch source trees.
#include <unistd.h>
#include <vorbis/vorbisfile.h>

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

struct Sound {
  bool ok = false;
  int channels = 0, rate = 0;
  std::vector<std::int16_t> left, right;

  // Rounds to the nearest millisecond by adding half the rate before dividing: 66150 samples at
  // 44100 give 1500. It needs a nonzero rate, so check ok first.
  int length_ms() const { return static_cast<int>((left.size() * 1000 + rate / 2) / rate); }
};

// A baked sound, decoded as the game's mixer decodes it: stereo Ogg Vorbis to 16-bit samples.
inline Sound read_sound(const std::filesystem::path& p) {
  Sound s;
  OggVorbis_File file;
  if (ov_fopen(p.string().c_str(), &file) != 0) return s;
  const vorbis_info* info = ov_info(&file, -1);
  s.channels = info->channels;
  s.rate = static_cast<int>(info->rate);
  std::vector<char> buffer(16384);
  std::vector<std::int16_t> samples;
  int section = 0;
  // ov_read returns bytes, 0 at the end and a negative number on an error or gap. The arguments
  // ask for little-endian, two-byte, signed samples.
  for (long n; (n = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section)) != 0;) {
    if (n < 0) {
      ov_clear(&file);
      return s;
    }
    const auto* pcm = reinterpret_cast<const std::int16_t*>(buffer.data());
    samples.insert(samples.end(), pcm, pcm + n / 2);
  }
  ov_clear(&file);
  if (s.channels != 2) return s;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    s.left.push_back(samples[i]);
    s.right.push_back(samples[i + 1]);
  }
  s.ok = true;
  return s;
}

struct PngSize {
  int width = -1, height = -1;
};

inline PngSize png_size(const std::filesystem::path& p) {
  const auto b = file_bytes(p);
  // The width sits at bytes 16 to 19 and the height at 20 to 23, both big-endian, hence the
  // minimum of 24 bytes.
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
    // mkdtemp puts the real name into tmpl in place. If it fails, root_ stays empty and the
    // destructor removes nothing.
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
