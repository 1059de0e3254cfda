#pragma once
// Playing the new-player screens the way a child does: press a choice tile, type on the keyboard, read back
// what was saved.
#include <algorithm>
#include <string>
#include <vector>

#include "profile/avatar_maker.h"
#include "profile/name_keyboard.h"
#include "runtime/storage.h"
#include "shell/tracks.h"
#include "tests/harness.h"

namespace profile_test {

inline const char* kSave = "estadisticas.ini";

// The save file as the game left it; an empty document when there is none.
inline rt::IniDocument saved(const test::GameFixture& f) {
  auto it = f.store.files.find(kSave);
  return rt::IniDocument::parse(it == f.store.files.end() ? std::string() : it->second);
}

// The lines of the save file; none when there is no file.
inline std::vector<std::string> lines_of(const test::GameFixture& f) {
  std::vector<std::string> lines;
  auto it = f.store.files.find(kSave);
  if (it == f.store.files.end()) return lines;
  std::string line;
  for (char c : it->second + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    lines.push_back(line);
    line.clear();
  }
  return lines;
}

inline bool is_section(const std::string& line) { return line.size() > 2 && line.front() == '[' && line.back() == ']'; }

// The keys of a section in the order they stand in the file.
inline std::vector<std::string> keys_of(const test::GameFixture& f, const std::string& section) {
  std::vector<std::string> keys;
  std::string current;
  for (const std::string& line : lines_of(f)) {
    if (is_section(line)) current = line.substr(1, line.size() - 2);
    else if (current == section && line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
  }
  return keys;
}

// The sections of the save file in the order they stand.
inline std::vector<std::string> sections_of(const test::GameFixture& f) {
  std::vector<std::string> sections;
  for (const std::string& line : lines_of(f))
    if (is_section(line)) sections.push_back(line.substr(1, line.size() - 2));
  return sections;
}

inline int clicks(const test::GameFixture& f) {
  const auto& log = const_cast<rt::Game&>(f.game).mixer().started_log();
  return int(std::count_if(log.begin(), log.end(), [](const rt::SoundStart& s) {
    return s.name == velmo::kClick && s.priority == 100 && !s.loop;
  }));
}

// Taps the avatar maker's tile of `choice` in the row of `button` (objCaras, objOjos, ...).
inline void choose(test::GameFixture& f, const std::string& button, int choice) {
  auto tiles = f.game.instances(button);
  for (int k = 0; k < int(tiles.size()); ++k)
    if (static_cast<velmo::profile::PartButton*>(tiles[k])->ID == choice) return f.tap(button, k);
  ADD_FAILURE() << button << " has no tile " << choice;
}

// The index among the room's objLetra of the key drawn with `label`.
inline int key_index(const test::GameFixture& f, const std::string& label) {
  auto keys = f.game.instances("objLetra");
  for (int k = 0; k < int(keys.size()); ++k)
    if (static_cast<velmo::profile::NameKey*>(keys[k])->label() == label) return k;
  ADD_FAILURE() << "no key " << label;
  return 0;
}

// Taps the keys in order; "=>" is the blank key, "<=" the delete key.
inline void type(test::GameFixture& f, const std::vector<std::string>& labels) {
  for (const std::string& l : labels) f.tap("objLetra", key_index(f, l));
}

}  // namespace profile_test
