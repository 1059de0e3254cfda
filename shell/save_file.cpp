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

}  // namespace velmo::save
