#pragma once
// Files in the game's data directory, and INI documents on top of them.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt {

// What a store found under a name.
struct FileText {
  enum class Status { Found, Missing, Unreadable };
  Status status = Status::Missing;
  std::string text;  // when found
  std::string why;   // when unreadable: the reason, for a message
};

// A place for the game's files. Names are plain file names ("estadisticas.ini", "pausa.png"), never paths.
class FileStore {
 public:
  // A file larger than this is refused unread; the game's own save is under 50 KB.
  static constexpr std::size_t kMaxFileBytes = std::size_t(16) << 20;

  virtual ~FileStore() = default;
  virtual bool exists(const std::string& name) const = 0;
  virtual FileText load(const std::string& name) const = 0;
  // Atomic: either the whole new content is there afterwards, or the old file is untouched.
  // Answers "" when written, else why not.
  virtual std::string save(const std::string& name, const std::string& content) = 0;
  // A real path for backends that write files themselves (screenshots); empty when there is none.
  virtual std::string path(const std::string& name) const = 0;
  // path(), with the directory made first, for a backend about to write there itself.
  virtual std::string path_for_writing(const std::string& name) { return path(name); }
  // One line for whoever runs the game: a save that failed, a copy that was kept.
  virtual void report(const std::string& line);

  std::optional<std::string> read(const std::string& name) const;  // the text, when it could be read
  bool write(const std::string& name, const std::string& content) { return save(name, content).empty(); }
  std::string where(const std::string& name) const;  // the path, or the name when there is none
};

// The directory: $XDG_DATA_HOME/velmo, else ~/.local/share/velmo, unless overridden.
std::string default_data_dir();

// A symbolic link at a name is written through: the file it leads to is replaced, from a temporary
// file in that file's own folder. A replaced file keeps its mode; a new one is private to the user.
class DiskStore : public FileStore {
 public:
  explicit DiskStore(std::string dir);
  bool exists(const std::string& name) const override;
  FileText load(const std::string& name) const override;
  std::string save(const std::string& name, const std::string& content) override;
  std::string path(const std::string& name) const override;
  std::string path_for_writing(const std::string& name) override;
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

class MemoryStore : public FileStore {
 public:
  bool exists(const std::string& name) const override { return files.count(name) > 0; }
  FileText load(const std::string& name) const override;
  std::string save(const std::string& name, const std::string& content) override;
  // No real files: an empty path, unless a test names a directory to stand for one (nothing is written there).
  std::string path(const std::string& name) const override { return dir.empty() ? std::string() : dir + "/" + name; }
  void report(const std::string& line) override { reports.push_back(line); }
  std::map<std::string, std::string> files;
  std::map<std::string, std::string> unreadable;  // name -> the reason a read fails, as an I/O error would
  std::string dir;
  bool fail_writes = false;  // to simulate a full disk
  std::vector<std::string> reports;
};

// An INI document: sections of keys, in the order they were first written. Pure text in and out.
// Reading and writing take time in proportion to the size of the document.
class IniDocument {
 public:
  // Never throws; garbage lines are skipped. Reads a byte-order mark, CRLF line ends, ";" and "#" comments
  // and a comment after a section header as an editor means them.
  static IniDocument parse(const std::string& text);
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
    std::unordered_map<std::string, std::size_t> index;  // key -> place in entries
  };
  const Entry* find(const std::string& section, const std::string& key) const;
  Entry& slot(const std::string& section, const std::string& key);
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> index_;  // section name -> place in sections_
};

// Open, read and write, close: the whole life of a save-file access within one handler.
// A file that could not be read is never replaced. A file that would not come back byte for byte from
// what was read of it (comments, stray lines, a hand edit) is first kept as NAME.bak.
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
  bool close();  // false when the write failed (reported to the store); the old file is then whole

 private:
  bool keep_copy();
  bool refuse(const std::string& why);

  FileStore& store_;
  std::string name_;
  IniDocument doc_;
  std::string unread_why_;  // why an existing file could not be read; such a file is never replaced
  std::optional<std::string> original_;  // the text read, while the document would not write it back as it was
  bool dirty_ = false;
  bool closed_ = false;
};

}  // namespace rt
