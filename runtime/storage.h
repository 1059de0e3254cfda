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
  // A file larger than this is refused unread, and never written; the game's own save is under 50 KB.
  static constexpr std::size_t kMaxFileBytes = std::size_t(16) << 20;

  virtual ~FileStore() = default;
  virtual bool exists(const std::string& name) const = 0;
  FileText load(const std::string& name) const { return load(name, kMaxFileBytes); }
  // A file larger than max_bytes (at most kMaxFileBytes) is unreadable, and is not read.
  virtual FileText load(const std::string& name, std::size_t max_bytes) const = 0;
  // Atomic: either the whole new content is there afterwards, or the old file is untouched.
  // Answers "" when written, else why not.
  virtual std::string save(const std::string& name, const std::string& content) = 0;
  // Atomic as save; whatever stands at the name, a link too, is replaced by the file, never written through.
  virtual std::string replace(const std::string& name, const std::string& content) = 0;
  // A new file, whole or not at all; refused when anything stands at the name, a link too.
  virtual std::string create(const std::string& name, const std::string& content) = 0;
  // Moves what stands at `from` (a link itself, not what it leads to) to `to`, never over anything there.
  // "" when moved or when nothing stood at `from`.
  virtual std::string move(const std::string& from, const std::string& to) = 0;
  // Removes what stands at the name (a link itself, not what it leads to); "" when gone or never there.
  virtual std::string remove(const std::string& name) = 0;
  // A real path for messages; empty when there is none.
  virtual std::string path(const std::string& name) const = 0;
  // One line for whoever runs the game: a save that failed, a copy that was kept.
  virtual void report(const std::string& line);

  std::optional<std::string> read(const std::string& name) const;  // the text, when it could be read
  bool write(const std::string& name, const std::string& content) { return save(name, content).empty(); }
  std::string where(const std::string& name) const;  // the path, or the name when there is none
};

// A file at a full path, written whole through a temporary file beside it and put in place in one step;
// whatever stood there, a link too, is replaced. Answers "" when written, else why not.
std::string put_whole_file(const std::string& path, const std::string& content);

// The directory: $XDG_DATA_HOME/velmo, else ~/.local/share/velmo, unless overridden.
std::string default_data_dir();

// A symbolic link at a name is written through by save only when the file it leads to is there and belongs
// to the user running the game: that file is replaced, from a temporary file in its own folder. A replaced
// file keeps its mode; a new one is private to the user.
class DiskStore : public FileStore {
 public:
  explicit DiskStore(std::string dir);
  using FileStore::load;
  bool exists(const std::string& name) const override;
  FileText load(const std::string& name, std::size_t max_bytes) const override;
  std::string save(const std::string& name, const std::string& content) override;
  std::string replace(const std::string& name, const std::string& content) override;
  std::string create(const std::string& name, const std::string& content) override;
  std::string move(const std::string& from, const std::string& to) override;
  std::string remove(const std::string& name) override;
  std::string path(const std::string& name) const override;
  const std::string& dir() const { return dir_; }

 private:
  std::string make_dir() const;
  std::string dir_;
};

class MemoryStore : public FileStore {
 public:
  using FileStore::load;
  bool exists(const std::string& name) const override { return files.count(name) > 0; }
  FileText load(const std::string& name, std::size_t max_bytes) const override;
  std::string save(const std::string& name, const std::string& content) override;
  std::string replace(const std::string& name, const std::string& content) override { return save(name, content); }
  std::string create(const std::string& name, const std::string& content) override;
  std::string move(const std::string& from, const std::string& to) override;
  std::string remove(const std::string& name) override;
  // No real files: an empty path, unless a test names a directory to stand for one (nothing is written there).
  std::string path(const std::string& name) const override { return dir.empty() ? std::string() : dir + "/" + name; }
  void report(const std::string& line) override { reports.push_back(line); }
  std::map<std::string, std::string> files;
  std::map<std::string, std::string> unreadable;  // name -> the reason a read fails, as an I/O error would
  std::string dir;
  bool fail_writes = false;  // to simulate a full disk
  std::vector<std::string> reports;
  mutable std::vector<std::string> loaded;  // every name loaded, in turn
};

// Holds the data directory for one game, so two games never write over each other's saves. The lock goes
// with the process, so a game that crashed leaves none behind.
class FolderLock {
 public:
  // Makes the directory when it is missing. `why` tells what went wrong when held() is false.
  explicit FolderLock(const std::string& dir);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }
  bool taken_by_another() const { return taken_; }
  const std::string& why() const { return why_; }

 private:
  int fd_ = -1;
  bool taken_ = false;
  std::string why_;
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
    std::unordered_map<std::string, std::size_t> index;  // key -> place in entries, once there are many
  };
  static constexpr std::size_t kKeysSearchedInOrder = 8;
  const Entry* find(const std::string& section, const std::string& key) const;
  Entry& slot(const std::string& section, const std::string& key);
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> index_;  // section name -> place in sections_
};

// Open, read and write, close: the whole life of a save-file access within one handler.
// A file that could not be read is never replaced. A file that would not come back byte for byte from
// what was read of it (comments, stray lines, a hand edit) is first kept as the newest copy, NAME.bak.
// Copies run from NAME.bak, the newest, to NAME.bak.9, the oldest; a new one moves each down a place and
// the oldest goes, so copies never stop a save.
class IniFile {
 public:
  static constexpr int kCopies = 9;
  static std::string copy_name(const std::string& name, int n);  // n from 1 (the newest) to kCopies

  IniFile(FileStore& store, std::string name);  // reads the file if it is there
  ~IniFile();                                   // closes (writes if changed)
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  bool found() const { return found_; }  // the file was there and was read
  // Before this access first writes, the file as read is kept whole as the newest copy, whatever its form.
  void keep_whole_copy() { whole_copy_ = true; }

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
  void before_write();
  bool keep_copy();
  bool refuse(const std::string& why);

  FileStore& store_;
  std::string name_;
  IniDocument doc_;
  bool found_ = false;
  bool whole_copy_ = false;
  std::string unread_why_;  // why an existing file could not be read; such a file is never replaced
  std::optional<std::string> read_text_;  // the text read, until the first write decides whether to keep it
  std::optional<std::string> original_;   // the text read, while a copy of it is still to be kept
  std::string copy_reason_;               // why, for the line that tells of the copy
  bool dirty_ = false;
  bool closed_ = false;
};

}  // namespace rt
