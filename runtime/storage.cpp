#include "runtime/storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

namespace rt {

namespace {

// Names are plain file names: anything that could climb out of the data directory is refused.
bool is_plain_name(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string home_dir() {
  std::string home = env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

std::string default_data_dir() {
  // The XDG rules say a relative value is invalid and must be ignored.
  std::string xdg = env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg + "/velmo";
  return home_dir() + "/.local/share/velmo";
}

// ---------------------------------------------------------------------------------------------------------------
// FileStore

void FileStore::report(const std::string& line) { std::fprintf(stderr, "velmo: %s\n", line.c_str()); }

std::optional<std::string> FileStore::read(const std::string& name) const {
  FileText t = load(name);
  if (t.status != FileText::Status::Found) return std::nullopt;
  return std::move(t.text);
}

std::string FileStore::where(const std::string& name) const {
  std::string p = path(name);
  return p.empty() ? name : p;
}

// ---------------------------------------------------------------------------------------------------------------
// DiskStore

DiskStore::DiskStore(std::string dir) : dir_(std::move(dir)) {}

std::string DiskStore::path(const std::string& name) const {
  if (!is_plain_name(name)) return {};
  return dir_ + "/" + name;
}

std::string DiskStore::make_dir() const {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  return ec ? ec.message() : std::string();
}

bool DiskStore::exists(const std::string& name) const {
  if (!is_plain_name(name)) return false;
  struct stat st {};
  return ::stat(path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

std::string errno_text(int e) { return std::strerror(e); }

FileText unreadable(std::string why) { return FileText{FileText::Status::Unreadable, {}, std::move(why)}; }

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

std::string too_large(std::size_t limit) {
  return limit >= (std::size_t(1) << 20) ? "larger than " + std::to_string(limit >> 20) + " MiB"
                                         : "larger than " + std::to_string(limit) + " bytes";
}

// Reads up to one byte past the limit, so a file that grew while it was read is still caught.
FileText read_whole(int fd, std::size_t expected, std::size_t limit) {
  std::string text;
  text.resize(std::min(expected, limit) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      if (text.size() > limit) return unreadable(too_large(limit));
      text.resize(std::min(text.size() * 2, limit + 1));
    }
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return unreadable(errno_text(errno));
    if (n == 0) break;
    got += std::size_t(n);
  }
  text.resize(got);
  return FileText{FileText::Status::Found, std::move(text), {}};
}

}  // namespace

// Only a name that leads nowhere is missing: anything there that cannot be read is an error, so no write
// mistakes it for a fresh start.
FileText DiskStore::load(const std::string& name, std::size_t max_bytes) const {
  if (!is_plain_name(name)) return {};
  const std::size_t limit = std::min(max_bytes, kMaxFileBytes);
  Fd fd(::open(path(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));  // a pipe at the name must not hang us
  if (fd.get() < 0) {
    if (errno == ENOENT) return {};
    return unreadable(errno_text(errno));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return unreadable(errno_text(errno));
  if (S_ISDIR(st.st_mode)) return unreadable(errno_text(EISDIR));
  if (!S_ISREG(st.st_mode)) return unreadable("not a regular file");
  if (std::size_t(st.st_size) > limit) return unreadable(too_large(limit));
  return read_whole(fd.get(), std::size_t(st.st_size), limit);
}

namespace {

struct Target {
  std::string dir, base;
  std::string why;  // set when there is none
};

std::string parent_of(const std::string& p) {
  std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : p.substr(0, slash);
}

// The file a chain of symbolic links ends at; it need not exist yet.
Target follow_links(std::string p) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      std::size_t slash = p.rfind('/');
      return Target{parent_of(p), p.substr(slash + 1), {}};
    }
    std::string link(std::size_t(st.st_size) + 256, '\0');
    ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n < 0) return Target{{}, {}, errno_text(errno)};
    link.resize(std::size_t(n));
    p = link.front() == '/' ? link : parent_of(p) + "/" + link;
  }
  return Target{{}, {}, errno_text(ELOOP)};
}

bool write_all(int fd, const std::string& content) {
  for (std::size_t done = 0; done < content.size();) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

// Makes the rename itself survive a power cut; a failure here does not undo the write.
void sync_dir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string temp_prefix(const std::string& base) { return "." + base + ".tmp-"; }

// A writer holds a lock on its temporary file until the rename, so a file whose lock can be taken was left
// by a writer that died.
void remove_stale_temps(const std::string& dir, const std::string& base) {
  const std::string prefix = temp_prefix(base);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string entry = e->d_name;
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string p = dir + "/" + entry;
    Fd fd(::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat held {}, now {};
    if (fd.get() < 0 || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (::lstat(p.c_str(), &now) == 0 && now.st_ino == held.st_ino && now.st_dev == held.st_dev) ::unlink(p.c_str());
  }
  ::closedir(d);
}

// A locked temporary file that is still linked: a cleaner may have taken it between its creation and the lock.
int locked_temp(std::string& temp, const std::string& dir, const std::string& base) {
  for (int tries = 0; tries < 3; ++tries) {
    temp = dir + "/" + temp_prefix(base) + "XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// Never over anything at `to`, and a link at `from` moves itself.
int move_no_replace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system that cannot rename so: a new hard link is as exclusive.
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  ::unlink(from.c_str());
  return 0;
}

enum class Put { OverWhatIsThere, OnlyIfFree };

// The content goes into a synced temporary file of `dir`, which then takes the name in one step.
std::string put_file(const std::string& dir, const std::string& base, const std::string& content, Put how,
                     const struct stat* keep_mode) {
  if (content.size() > FileStore::kMaxFileBytes) return "it would be " + too_large(FileStore::kMaxFileBytes);
  remove_stale_temps(dir, base);
  std::string temp;
  Fd fd(locked_temp(temp, dir, base));
  if (fd.get() < 0) return errno_text(errno);
  const std::string target = dir + "/" + base;
  std::string why;
  if (keep_mode && ::fchmod(fd.get(), keep_mode->st_mode & 07777) != 0) why = errno_text(errno);
  else if (!write_all(fd.get(), content) || ::fsync(fd.get()) != 0) why = errno_text(errno);
  else if ((how == Put::OnlyIfFree ? move_no_replace(temp, target) : ::rename(temp.c_str(), target.c_str())) != 0)
    why = errno_text(errno);
  if (!why.empty()) {
    ::unlink(temp.c_str());
    return why;
  }
  fd.reset();
  sync_dir(dir);
  return {};
}

}  // namespace

std::string put_whole_file(const std::string& path, const std::string& content) {
  const std::size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return "not a file name";
  struct stat old {};
  const bool regular = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  return put_file(slash == std::string::npos ? "." : parent_of(path), base, content, Put::OverWhatIsThere,
                  regular ? &old : nullptr);
}

std::string DiskStore::save(const std::string& name, const std::string& content) {
  if (!is_plain_name(name)) return "not a plain file name";
  if (std::string why = make_dir(); !why.empty()) return why;
  const std::string at = path(name);
  const Target t = follow_links(at);
  if (!t.why.empty()) return t.why;
  const std::string target = t.dir + "/" + t.base;
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  // Through a link only to the player's own file: a link planted by someone else leads nowhere.
  if (target != at && !replacing) return "it is a link to " + target + ", which is not there";
  if (target != at && old.st_uid != ::geteuid()) return "it is a link to " + target + ", a file of another user";
  if (replacing && !S_ISREG(old.st_mode)) return S_ISDIR(old.st_mode) ? errno_text(EISDIR) : "not a regular file";
  return put_file(t.dir, t.base, content, Put::OverWhatIsThere, replacing ? &old : nullptr);
}

std::string DiskStore::replace(const std::string& name, const std::string& content) {
  if (!is_plain_name(name)) return "not a plain file name";
  if (std::string why = make_dir(); !why.empty()) return why;
  struct stat old {};
  const bool there = ::lstat(path(name).c_str(), &old) == 0;
  if (there && S_ISDIR(old.st_mode)) return errno_text(EISDIR);
  const bool regular = there && S_ISREG(old.st_mode);
  return put_file(dir_, name, content, Put::OverWhatIsThere, regular ? &old : nullptr);
}

std::string DiskStore::create(const std::string& name, const std::string& content) {
  if (!is_plain_name(name)) return "not a plain file name";
  if (std::string why = make_dir(); !why.empty()) return why;
  return put_file(dir_, name, content, Put::OnlyIfFree, nullptr);
}

std::string DiskStore::move(const std::string& from, const std::string& to) {
  if (!is_plain_name(from) || !is_plain_name(to)) return "not a plain file name";
  if (move_no_replace(path(from), path(to)) != 0 && errno != ENOENT) return errno_text(errno);
  return {};
}

std::string DiskStore::remove(const std::string& name) {
  if (!is_plain_name(name)) return "not a plain file name";
  if (::unlink(path(name).c_str()) != 0 && errno != ENOENT) return errno_text(errno);
  return {};
}

// ---------------------------------------------------------------------------------------------------------------
// FolderLock

FolderLock::FolderLock(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The lock is on the directory itself, so no file is added to it.
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) {
    why_ = errno_text(errno);
    return;
  }
  while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    taken_ = errno == EWOULDBLOCK;
    why_ = taken_ ? "another game is using " + dir : errno_text(errno);
    return;
  }
  fd_ = fd.release();
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

// ---------------------------------------------------------------------------------------------------------------
// MemoryStore

FileText MemoryStore::load(const std::string& name, std::size_t max_bytes) const {
  loaded.push_back(name);
  if (auto bad = unreadable.find(name); bad != unreadable.end()) return rt::unreadable(bad->second);
  auto it = files.find(name);
  if (it == files.end()) return {};
  const std::size_t limit = std::min(max_bytes, kMaxFileBytes);
  if (it->second.size() > limit) return rt::unreadable(too_large(limit));
  return FileText{FileText::Status::Found, it->second, {}};
}

std::string MemoryStore::save(const std::string& name, const std::string& content) {
  if (!is_plain_name(name)) return "not a plain file name";
  if (fail_writes) return "No space left on device";
  if (content.size() > kMaxFileBytes) return "it would be " + too_large(kMaxFileBytes);
  files[name] = content;
  return {};
}

std::string MemoryStore::create(const std::string& name, const std::string& content) {
  if (files.count(name) || unreadable.count(name)) return errno_text(EEXIST);
  return save(name, content);
}

std::string MemoryStore::move(const std::string& from, const std::string& to) {
  auto it = files.find(from);
  if (it == files.end()) return {};
  if (files.count(to)) return errno_text(EEXIST);
  files[to] = std::move(it->second);
  files.erase(from);
  return {};
}

std::string MemoryStore::remove(const std::string& name) {
  files.erase(name);
  return {};
}

// ---------------------------------------------------------------------------------------------------------------
// IniDocument text form

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool needs_escape(unsigned char c) {
  switch (c) {
    case '\\': case '"': case '=': case ';': case '[': case ']': return true;
    default: return c < 0x20 || c == 0x7F;
  }
}

// Section and key names stand unquoted at the start of a line, so comment marks and edge blanks go too.
bool needs_escape_in_name(const std::string& s, std::size_t i) {
  unsigned char c = s[i];
  if (needs_escape(c) || c == '#') return true;
  return c == ' ' && (i == 0 || i + 1 == s.size());
}

std::string escape(const std::string& s, bool is_name) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = s[i];
    if (is_name ? needs_escape_in_name(s, i) : needs_escape(c)) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += char(c);
    }
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A backslash that does not start a valid \xHH stays as it is: hand edits never lose text.
std::string unescape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
      int hi = hex_digit(s[i + 2]), lo = hex_digit(s[i + 3]);
      if (hi >= 0 && lo >= 0) {
        out += char(hi * 16 + lo);
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string trim(const std::string& s) {
  const char* blanks = " \t\r";
  std::size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(blanks);
  return s.substr(b, e - b + 1);
}

// Locale-independent, so a Spanish decimal comma in the C library never reaches the file.
std::optional<double> parse_number(const std::string& text) {
  std::string t = trim(text);
  if (!t.empty() && t.front() == '+') t.erase(0, 1);
  if (t.empty()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string format_number(double v) {
  char buf[64];
  // Whole numbers up to 1e15 are written plainly, never as "1e+06".
  auto fmt = (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) ? std::chars_format::fixed
                                                                             : std::chars_format::general;
  if (v == 0) v = 0;  // no "-0"
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, fmt);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

struct ParsedValue {
  std::string raw;
  bool is_string = false;
};

// A comment mark after a number; '#' only after a blank, since an unquoted word may hold one.
std::size_t comment_start(const std::string& t) {
  std::size_t semi = t.find(';');
  for (std::size_t hash = t.find('#'); hash != std::string::npos && hash < semi; hash = t.find('#', hash + 1))
    if (hash == 0 || t[hash - 1] == ' ' || t[hash - 1] == '\t') return hash;
  return semi;
}

std::optional<ParsedValue> parse_value(const std::string& text) {
  std::string t = trim(text);
  if (!t.empty() && t.front() == '"') {
    std::size_t close = t.find('"', 1);
    if (close == std::string::npos) return std::nullopt;  // cut off mid-string
    return ParsedValue{unescape(t.substr(1, close - 1)), true};
  }
  return ParsedValue{trim(t.substr(0, comment_start(t))), false};
}

// "[name]", maybe followed by a comment; nullopt for anything else. Names escape their brackets.
std::optional<std::string> parse_header(const std::string& line) {
  std::size_t close = line.find(']');
  if (close == std::string::npos) return std::nullopt;
  std::string after = trim(line.substr(close + 1));
  if (!after.empty() && after.front() != ';' && after.front() != '#') return std::nullopt;
  return unescape(line.substr(1, close - 1));
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

IniDocument IniDocument::parse(const std::string& text) {
  IniDocument doc;
  std::string section;
  bool in_valid_section = true;  // keys under a broken header are dropped, not filed under the previous one
  std::size_t at = text.rfind(kByteOrderMark, 0) == 0 ? 3 : 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = trim(text.substr(at, end - at));
    at = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      std::optional<std::string> name = parse_header(line);
      in_valid_section = name.has_value();
      if (name) section = std::move(*name);
      continue;
    }
    std::size_t eq = line.find('=');
    if (!in_valid_section || eq == std::string::npos) continue;
    std::string key = unescape(trim(line.substr(0, eq)));
    std::optional<ParsedValue> value = parse_value(line.substr(eq + 1));
    if (key.empty() || !value) continue;
    Entry& e = doc.slot(section, key);
    e.raw = std::move(value->raw);
    e.is_string = value->is_string;
  }
  return doc;
}

std::string IniDocument::serialise() const {
  std::string out;
  for (const Section& s : sections_) {
    out += "[" + escape(s.name, true) + "]\n";
    for (const Entry& e : s.entries)
      out += escape(e.key, true) + "=" + (e.is_string ? "\"" + escape(e.raw, false) + "\"" : e.raw) + "\n";
  }
  return out;
}

// ---------------------------------------------------------------------------------------------------------------
// IniDocument access

// A section of a few keys is searched in order: most sections are small, and a table each would cost a
// large file most of its memory.
const IniDocument::Entry* IniDocument::find(const std::string& section, const std::string& key) const {
  auto s = index_.find(section);
  if (s == index_.end()) return nullptr;
  const Section& sec = sections_[s->second];
  if (sec.index.empty()) {
    for (const Entry& e : sec.entries)
      if (e.key == key) return &e;
    return nullptr;
  }
  auto e = sec.index.find(key);
  return e == sec.index.end() ? nullptr : &sec.entries[e->second];
}

IniDocument::Entry& IniDocument::slot(const std::string& section, const std::string& key) {
  auto [s, new_section] = index_.try_emplace(section, sections_.size());
  if (new_section) sections_.push_back(Section{section, {}, {}});
  Section& sec = sections_[s->second];
  if (sec.index.empty() && sec.entries.size() < kKeysSearchedInOrder) {
    for (Entry& e : sec.entries)
      if (e.key == key) return e;
    sec.entries.push_back(Entry{key, {}, false});
    return sec.entries.back();
  }
  if (sec.index.empty())
    for (std::size_t i = 0; i < sec.entries.size(); ++i) sec.index.emplace(sec.entries[i].key, i);
  auto [e, new_key] = sec.index.try_emplace(key, sec.entries.size());
  if (new_key) sec.entries.push_back(Entry{key, {}, false});
  return sec.entries[e->second];
}

bool IniDocument::has(const std::string& section, const std::string& key) const {
  return find(section, key) != nullptr;
}

double IniDocument::read_real(const std::string& section, const std::string& key, double fallback) const {
  const Entry* e = find(section, key);
  if (!e) return fallback;
  return parse_number(e->raw).value_or(fallback);
}

std::string IniDocument::read_string(const std::string& section, const std::string& key,
                                     const std::string& fallback) const {
  const Entry* e = find(section, key);
  return e ? e->raw : fallback;
}

// Only numbers that read back: past the largest number is the largest number, and what is no number at all
// leaves the key as it was.
void IniDocument::write_real(const std::string& section, const std::string& key, double v) {
  if (std::isnan(v)) return;
  if (std::isinf(v)) v = std::copysign(std::numeric_limits<double>::max(), v);
  Entry& e = slot(section, key);
  e.raw = format_number(v);
  e.is_string = false;
}

void IniDocument::write_string(const std::string& section, const std::string& key, const std::string& v) {
  Entry& e = slot(section, key);
  e.raw = v;
  e.is_string = true;
}

// ---------------------------------------------------------------------------------------------------------------
// IniFile

IniFile::IniFile(FileStore& store, std::string name) : store_(store), name_(std::move(name)) {
  FileText t = store_.load(name_);
  if (t.status == FileText::Status::Unreadable) unread_why_ = t.why.empty() ? "cannot be read" : t.why;
  if (t.status != FileText::Status::Found) return;
  found_ = true;
  doc_ = IniDocument::parse(t.text);
  read_text_ = std::move(t.text);
}

IniFile::~IniFile() { close(); }

std::string IniFile::copy_name(const std::string& name, int n) {
  return name + ".bak" + (n == 1 ? "" : "." + std::to_string(n));
}

// Whether the text read needs a copy is only known before the document changes; a read alone never asks.
void IniFile::before_write() {
  if (read_text_ && whole_copy_ && !read_text_->empty()) {
    original_ = std::move(read_text_);
    copy_reason_ = "held the save of the player before";
  } else if (read_text_ && doc_.serialise() != *read_text_) {
    original_ = std::move(read_text_);
    copy_reason_ = "held lines the game does not write";
  }
  read_text_.reset();
}

void IniFile::write_real(const std::string& section, const std::string& key, double v) {
  before_write();
  doc_.write_real(section, key, v);
  dirty_ = true;
  closed_ = false;
}

void IniFile::write_string(const std::string& section, const std::string& key, const std::string& v) {
  before_write();
  doc_.write_string(section, key, v);
  dirty_ = true;
  closed_ = false;
}

bool IniFile::close() {
  if (closed_) return true;
  closed_ = true;
  if (!dirty_) {
    if (!unread_why_.empty()) store_.report("cannot read " + store_.where(name_) + ": " + unread_why_);
    unread_why_.clear();
    return true;
  }
  dirty_ = false;
  if (!unread_why_.empty()) return refuse("it could not be read (" + unread_why_ + ")");
  // The file would be refused at the next start: it stays as it is, readable.
  std::string text = doc_.serialise();
  if (text.size() > FileStore::kMaxFileBytes)
    return refuse("it would be larger than " + std::to_string(FileStore::kMaxFileBytes >> 20) + " MiB");
  if (original_ && !keep_copy()) return false;
  if (std::string why = store_.save(name_, text); !why.empty()) {
    store_.report("cannot save " + store_.where(name_) + ": " + why);
    return false;
  }
  return true;
}

bool IniFile::refuse(const std::string& why) {
  store_.report("cannot save " + store_.where(name_) + ": " + why + "; it was left as it is");
  return false;
}

bool IniFile::keep_copy() {
  const std::string newest = copy_name(name_, 1);
  // Kept already by a run that stopped before its save.
  if (std::optional<std::string> there = store_.read(newest); there && *there == *original_) {
    original_.reset();
    return true;
  }
  store_.remove(copy_name(name_, kCopies));
  for (int n = kCopies - 1; n >= 1; --n) store_.move(copy_name(name_, n), copy_name(name_, n + 1));
  if (std::string why = store_.create(newest, *original_); !why.empty())
    return refuse("no copy of it could be kept (" + why + ")");
  store_.report(store_.where(name_) + " " + copy_reason_ + "; kept it as " + store_.where(newest));
  original_.reset();
  return true;
}

}  // namespace rt
