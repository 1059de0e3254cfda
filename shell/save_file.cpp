#include "shell/save_file.h"

#include "shell/context.h"

namespace velmo::save {

void write_level_end(rt::Game& game, Series s, int level) {
  const SharedState& st = shared(game);
  rt::IniFile file(game.store(), kFile);
  file.write_real(kPlayer, series(s).level_key, level);
  file.write_real(kPlayer, "Score", st.scoretotal);
  file.write_real(kPlayer, "marcador", st.marcador);
  file.close();
}

std::string name_key(int slot) { return "nombre" + std::to_string(slot); }

void write_avatar(rt::Game& game) {
  const SharedState& st = shared(game);
  rt::IniFile file(game.store(), kFile);
  for (const AvatarKey& k : kAvatarKeys) file.write_real(kAvatar, k.key, st.*k.part);
  file.close();
}

void write_registration(rt::Game& game) {
  const SharedState& st = shared(game);
  rt::IniFile file(game.store(), kFile);
  for (int slot = 0; slot < int(st.Nombre.size()); ++slot) file.write_string(kPlayer, name_key(slot), st.Nombre[slot]);
  file.write_real(kPlayer, "nivel", st.nivel);
  file.write_real(kPlayer, "Score", st.scoretotal);
  file.close();
}

}  // namespace velmo::save
