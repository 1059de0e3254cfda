#include "shell/save_file.h"

#include <cmath>
#include <iostream>
#include <vector>

namespace velmo::save {

namespace {

constexpr const char* kPlayer = "dato1";
constexpr const char* kAvatar = "dato2";
constexpr int kNameSlots = 10;

struct AvatarKey {
  const char* key;
  const char* global;
};
// In the order the avatar maker writes them and the load reads them.
constexpr AvatarKey kAvatarKeys[] = {{"cara", "cara"}, {"ojos", "ojos"},   {"orejas", "orejas"}, {"boca", "boca"},
                                     {"nariz", "nariz"}, {"pelo", "pelo"}, {"acc", "accesorio"}};
constexpr int kParts = 5;

// The load passes, in the order they run.
constexpr const SeriesKeys* kLoadPasses[] = {&kTreble, &kAlto, &kBass, &kRhythm};

std::string key(const char* prefix, int n) { return prefix + std::to_string(n); }

// A stored slot is taken only as the game writes one: "" or one letter or digit. Anything else in an
// edited or damaged file keeps the slot in memory, so the name row keeps its ten places.
bool is_name_slot(const std::string& s) {
  if (s.empty()) return true;
  const unsigned char c = s[0];
  return s.size() == 1 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
}

// The same for a part choice: the avatar has five pictures of each part.
bool is_part(double v) { return v >= 1 && v <= kParts && v == std::floor(v); }

void read_name(const rt::IniFile& file, SharedStateTable& state) {
  auto name = std::get<std::vector<std::string>>(*state.get("Nombre"));
  for (int i = 0; i < kNameSlots; ++i) {
    std::string slot = file.read_string(kPlayer, key("nombre", i), name[i]);
    if (is_name_slot(slot)) name[i] = slot;
  }
  state.set("Nombre", name);
}

void read_avatar(const rt::IniFile& file, SharedStateTable& state) {
  for (const AvatarKey& k : kAvatarKeys) {
    double& part = *state.real(k.global);
    const double stored = file.read_real(kAvatar, k.key, part);
    if (is_part(stored)) part = stored;
  }
}

void read_series(rt::FileStore& store, SharedStateTable& state, const SeriesKeys& series) {
  rt::IniFile file(store, kFileName);
  for (int n = 1; n <= series.count; ++n) {
    double& score = *state.real(key(series.family, n));
    score = file.read_real(series.section, key(series.key_prefix, n), score);
  }
  file.close();
}

}  // namespace

bool close_or_warn(rt::IniFile& file) {
  if (file.close()) return true;
  std::cerr << "velmo: could not write " << kFileName << "; the scores stay in memory\n";
  return false;
}

void save_series(rt::FileStore& store, const SharedStateTable& state, const SeriesKeys& series) {
  rt::IniFile file(store, kFileName);
  for (int n = 1; n <= series.count; ++n)
    file.write_real(series.section, key(series.key_prefix, n), *state.real(key(series.family, n)));
  close_or_warn(file);
}

void load_player(rt::FileStore& store, SharedStateTable& state) {
  if (!store.exists(kFileName)) return;
  rt::IniFile file(store, kFileName);
  read_name(file, state);
  read_avatar(file, state);
  double& total = *state.real("scoretotal");
  total = file.read_real(kPlayer, "Score", total);
  file.close();
}

void load_level_scores(rt::FileStore& store, SharedStateTable& state) {
  for (const SeriesKeys* pass : kLoadPasses) read_series(store, state, *pass);
}

}  // namespace velmo::save
