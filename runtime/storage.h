#pragma once
// Files in the game's data directory, and INI documents on top of them.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// A place for the game's files. Names are plain file names ("estadisticas.ini", "pausa.png"), never paths.
class FileStore {
 public:
  virtual ~FileStore() = default;
  virtual bool exists(const std::string& name) const = 0;
  virtual std::optional<std::string> read(const std::string& name) const = 0;
  // Atomic: either the whole new content is there afterwards, or the old file is untouched.
  virtual bool write(const std::string& name, const std::string& content) = 0;
  // A real path for backends that write files themselves (screenshots); empty when there is none.
  virtual std::string path(const std::string& name) const = 0;
  // path(), with the directory made first, for a backend about to write there itself.
  virtual std::string path_for_writing(const std::string& name) { return path(name); }
};

// The directory: $XDG_DATA_HOME/velmo, else ~/.local/share/velmo, unless overridden.
std::string default_data_dir();

class DiskStore : public FileStore {
 public:
  explicit DiskStore(std::string dir);
  bool exists(const std::string& name) const override;
  std::optional<std::string> read(const std::string& name) const override;
  bool write(const std::string& name, const std::string& content) override;
  std::string path(const std::string& name) const override;
  std::string path_for_writing(const std::string& name) override;
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

class MemoryStore : public FileStore {
 public:
  bool exists(const std::string& name) const override { return files.count(name) > 0; }
  std::optional<std::string> read(const std::string& name) const override;
  bool write(const std::string& name, const std::string& content) override;
  // No real files: an empty path, unless a test names a directory to stand for one (nothing is written there).
  std::string path(const std::string& name) const override { return dir.empty() ? std::string() : dir + "/" + name; }
  std::map<std::string, std::string> files;
  std::string dir;
  bool fail_writes = false;  // to simulate a full disk
};

// An INI document: sections of keys, in the order they were first written. Pure text in and out.
class IniDocument {
 public:
  static IniDocument parse(const std::string& text);  // never throws; garbage lines are skipped
  std::string serialise() const;

  bool has(const std::string& section, const std::string& key) const;
  double read_real(const std::string& section, const std::string& key, double fallback) const;
  std::string read_string(const std::string& section, const std::string& key, const std::string& fallback) const;
  void write_real(const std::string& section, const std::string& key, double v);
  void write_string(const std::string& section, const std::string& key, const std::string& v);

 private:
  struct Entry {
    std::string key;
    std::string raw;  // as stored, after unescaping: a number's text or a string
    bool is_string = false;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  Entry* find(const std::string& section, const std::string& key);
  const Entry* find(const std::string& section, const std::string& key) const;
  Entry& slot(const std::string& section, const std::string& key);
  std::vector<Section> sections_;
};

// Open, read and write, close: the whole life of a save-file access within one handler.
class IniFile {
 public:
  IniFile(FileStore& store, std::string name);  // reads the file if it is there
  ~IniFile();                                   // closes (writes if changed)
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  double read_real(const std::string& section, const std::string& key, double fallback) const {
    return doc_.read_real(section, key, fallback);
  }
  std::string read_string(const std::string& section, const std::string& key, const std::string& fallback) const {
    return doc_.read_string(section, key, fallback);
  }
  void write_real(const std::string& section, const std::string& key, double v);
  void write_string(const std::string& section, const std::string& key, const std::string& v);
  bool close();  // false when the write failed; the old file is then whole

 private:
  FileStore& store_;
  std::string name_;
  IniDocument doc_;
  bool dirty_ = false;
  bool closed_ = false;
};

}  // namespace rt
