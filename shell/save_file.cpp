#include "shell/save_file.h"

#include <string>
#include <vector>

#include "shell/context.h"

namespace velmo::save {

namespace {

struct AvatarKey {
  const char* key;
  const char* global;
};
// In the order the avatar maker writes them and the load reads them.
constexpr AvatarKey kAvatarKeys[] = {{"cara", "cara"}, {"ojos", "ojos"},   {"orejas", "orejas"}, {"boca", "boca"},
                                     {"nariz", "nariz"}, {"pelo", "pelo"}, {"acc", "accesorio"}};

// The load passes, in the order they run.
constexpr Series kLoadPasses[] = {Series::Treble, Series::Alto, Series::Bass, Series::Rhythm};

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

void read_name(const rt::IniFile& file, SharedStateTable& table) {
  auto name = std::get<std::vector<std::string>>(*table.get("Nombre"));
  for (int i = 0; i < kNameSlots; ++i) {
    name[i] = file.read_string(kPlayer, numbered("nombre", i), name[i]);
  }
  table.set("Nombre", name);
}

void read_avatar(const rt::IniFile& file, SharedStateTable& table) {
  for (const AvatarKey& k : kAvatarKeys) {
    // Taken as stored: a choice outside 1 to 5 leaves the avatar's placeholder standing.
    double& part = *table.real(k.global);
    part = file.read_real(kAvatar, k.key, part);
  }
}

void read_series(const rt::IniFile& file, SharedStateTable& table, const SeriesRow& s) {
  for (int n = 1; n <= s.levels; ++n) {
    double& score = *table.real(numbered(s.score_name, n));
    score = file.read_real(s.save_section, numbered(s.save_prefix, n), score);
  }
}

// Every writer opens the file so. After "NUEVO" the file still holds the player before: the first write
// keeps it whole as the newest copy, so no series of theirs is lost to the new player's.
class SaveWriter {
 public:
  explicit SaveWriter(rt::Game& game) : game_(game), file_(game.store(), kFile) {
    if (context(game).keep_copy_before_write) file_.keep_whole_copy();
  }
  ~SaveWriter() {
    if (file_.close()) context(game_).keep_copy_before_write = false;
  }
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;
  rt::IniFile* operator->() { return &file_; }

 private:
  rt::Game& game_;
  rt::IniFile file_;
};

}  // namespace

void write_level_end(rt::Game& game, Series s, int level) {
  const SharedState& st = shared(game);
  SaveWriter file(game);
  file->write_real(kPlayer, series(s).level_key, level);
  file->write_real(kPlayer, "Score", st.scoretotal);
  file->write_real(kPlayer, "marcador", st.marcador);
}

void save_series(rt::Game& game, Series which) {
  const SeriesRow& s = series(which);
  const SharedStateTable& table = context(game).table;
  SaveWriter file(game);
  for (int n = 1; n <= s.levels; ++n)
    file->write_real(s.save_section, numbered(s.save_prefix, n), *table.real(numbered(s.score_name, n)));
}

// One reading of the file serves the player and the four passes.
void load(rt::Game& game) {
  SharedStateTable& table = context(game).table;
  rt::IniFile file(game.store(), kFile);
  if (file.found()) {
    read_name(file, table);
    read_avatar(file, table);
    double& total = *table.real("scoretotal");
    total = file.read_real(kPlayer, "Score", total);
  }
  for (Series pass : kLoadPasses) read_series(file, table, series(pass));
  file.close();
  context(game).keep_copy_before_write = false;  // the file holds this player again
}

void write_avatar(rt::Game& game) {
  const SharedStateTable& table = context(game).table;
  SaveWriter file(game);
  for (const AvatarKey& k : kAvatarKeys) file->write_real(kAvatar, k.key, *table.real(k.global));
}

void write_registration(rt::Game& game) {
  const SharedState& st = shared(game);
  SaveWriter file(game);
  for (int i = 0; i < kNameSlots; ++i) file->write_string(kPlayer, numbered("nombre", i), st.Nombre[i]);
  file->write_real(kPlayer, "nivel", st.nivel);
  file->write_real(kPlayer, "Score", st.scoretotal);
}

}  // namespace velmo::save
