#include "runtime/storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
// DiskStore

DiskStore::DiskStore(std::string dir) : dir_(std::move(dir)) {}

std::string DiskStore::path(const std::string& name) const {
  if (!is_plain_name(name)) return {};
  return dir_ + "/" + name;
}

std::string DiskStore::path_for_writing(const std::string& name) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  return ec ? std::string() : path(name);
}

bool DiskStore::exists(const std::string& name) const {
  if (!is_plain_name(name)) return false;
  struct stat st {};
  return ::stat(path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> DiskStore::read(const std::string& name) const {
  if (!exists(name)) return std::nullopt;
  std::ifstream in(path(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

namespace {

bool write_all_and_sync(int fd, const std::string& content) {
  FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    return false;
  }
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(::fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

// Makes the rename itself survive a power cut; a failure here does not undo the write.
void sync_dir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool DiskStore::write(const std::string& name, const std::string& content) {
  if (!is_plain_name(name)) return false;
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) return false;

  std::string temp = dir_ + "/." + name + ".tmp-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  if (!write_all_and_sync(fd, content) || ::rename(temp.c_str(), path(name).c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  sync_dir(dir_);
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// MemoryStore

std::optional<std::string> MemoryStore::read(const std::string& name) const {
  auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

bool MemoryStore::write(const std::string& name, const std::string& content) {
  if (fail_writes || !is_plain_name(name)) return false;
  files[name] = content;
  return true;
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

std::optional<ParsedValue> parse_value(const std::string& text) {
  std::string t = trim(text);
  if (!t.empty() && t.front() == '"') {
    std::size_t close = t.find('"', 1);
    if (close == std::string::npos) return std::nullopt;  // cut off mid-string
    return ParsedValue{unescape(t.substr(1, close - 1)), true};
  }
  return ParsedValue{trim(t.substr(0, t.find(';'))), false};
}

}  // namespace

IniDocument IniDocument::parse(const std::string& text) {
  IniDocument doc;
  std::string section;
  bool in_valid_section = true;  // keys under a broken header are dropped, not filed under the previous one
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      in_valid_section = line.back() == ']' && line.size() >= 2;
      if (in_valid_section) section = unescape(line.substr(1, line.size() - 2));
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

IniDocument::Entry* IniDocument::find(const std::string& section, const std::string& key) {
  return const_cast<Entry*>(static_cast<const IniDocument*>(this)->find(section, key));
}

const IniDocument::Entry* IniDocument::find(const std::string& section, const std::string& key) const {
  for (const Section& s : sections_) {
    if (s.name != section) continue;
    for (const Entry& e : s.entries)
      if (e.key == key) return &e;
  }
  return nullptr;
}

IniDocument::Entry& IniDocument::slot(const std::string& section, const std::string& key) {
  if (Entry* e = find(section, key)) return *e;
  Section* sec = nullptr;
  for (Section& s : sections_)
    if (s.name == section) sec = &s;
  if (!sec) sec = &sections_.emplace_back(Section{section, {}});
  return sec->entries.emplace_back(Entry{key, {}, false});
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

void IniDocument::write_real(const std::string& section, const std::string& key, double v) {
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
  if (std::optional<std::string> text = store_.read(name_)) doc_ = IniDocument::parse(*text);
}

IniFile::~IniFile() { close(); }

void IniFile::write_real(const std::string& section, const std::string& key, double v) {
  doc_.write_real(section, key, v);
  dirty_ = true;
  closed_ = false;
}

void IniFile::write_string(const std::string& section, const std::string& key, const std::string& v) {
  doc_.write_string(section, key, v);
  dirty_ = true;
  closed_ = false;
}

bool IniFile::close() {
  if (closed_ || !dirty_) {
    closed_ = true;
    return true;
  }
  closed_ = true;
  dirty_ = false;
  return store_.write(name_, doc_.serialise());
}

}  // namespace rt
