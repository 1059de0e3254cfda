/*
 * Turns a source tree into baked assets and a manifest, redoing only what changed. Collector reads
 * folders and lists into items, each with a hash over its settings and sources; bake_all takes
 * over the cached manifest line of an item whose hash matches and whose file still exists, and
 * gives the rest to worker threads. Each result lands in the slot of its item, so the merge after
 * the threads have joined does not depend on their timing. Errors gather in the report instead of
 * stopping the work, and the manifest is replaced only when there are none.
 */
#include "assets/baker/bake.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <functional>
#include <thread>

#include "assets/baker/images.h"
#include "assets/baker/notes.h"
#include "assets/baker/synth.h"

namespace bake {
namespace {

namespace fs = std::filesystem;

// Part of every item's hash, with the baker's own build, so a changed baker makes every item again.
constexpr const char* kBakeFormat = "velmo-bake-2";
// Lies directly in the output folder, while remove_stale sweeps only art and sound, so it is not
// swept away.
constexpr const char* kCacheFile = ".bake-cache";

enum class Kind { Svg, Glyph, Sound };

// The origins stay text until the item is baked, since a glyph's c or o can be worked out only
// from its rendered image. An SVG without a line in sprites.txt keeps the defaults given here.
struct Item {
  Kind kind = Kind::Svg;
  std::string name;
  fs::path source;
  std::string where;  // "file:line" or the file, for messages
  int frames = 1;
  std::string xorig = "0", yorig = "0";  // numbers; a glyph may also say c (centre) or o (its own origin)
  std::string glyph;
  int size_px = 0;
  std::uint32_t colour = 0;
  std::uint64_t hash = 0;

  // The prefix lets a sound and a sprite share a name. An SVG and a glyph may not, because both
  // would write art/NAME.png.
  std::string key() const { return (kind == Kind::Sound ? "sound:" : "sprite:") + name; }
  fs::path output(const fs::path& out) const {
    return kind == Kind::Sound ? out / "sound" / (name + ".ogg") : out / "art" / (name + ".png");
  }
  // Must name the same file as output(): this form goes into the manifest, the other is where the
  // file is written.
  std::string relative_output() const { return kind == Kind::Sound ? "sound/" + name + ".ogg" : "art/" + name + ".png"; }
};

struct Outcome {
  std::string line;  // the manifest line; empty when the item failed
  std::vector<std::string> errors;
  std::string warning;
};

// Keeping the manifest line beside the hash means an unchanged item need not be decoded again to
// learn its size, box or length.
struct CachedItem {
  std::uint64_t hash = 0;
  std::string line;
};

struct ConfigLine {
  int number = 0;
  std::vector<std::string> words;
};

// Lines of a sprites.txt / glyphs.txt / fonts.txt, without blank lines and whole-line '#' comments.
std::vector<ConfigLine> read_config(const fs::path& path) {
  std::vector<ConfigLine> lines;
  // A file that cannot be opened gives no lines, so a folder may do without its list.
  std::ifstream in(path);
  std::string text;
  // Skipped lines are counted too, so the number matches what an editor shows. Only a '#' opening
  // the first word makes a comment; further on it is ordinary text, which lets a colour be written
  // as #ff8000.
  for (int number = 1; std::getline(in, text); ++number) {
    std::istringstream words(text);
    ConfigLine line{number, {}};
    for (std::string w; words >> w;) line.words.push_back(w);
    if (!line.words.empty() && line.words[0][0] != '#') lines.push_back(std::move(line));
  }
  return lines;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Names are fields in space-separated manifest and cache lines, so a space in one would shift the
// fields after it. The lambda takes unsigned char because isalnum is undefined for negative
// values.
bool valid_name(const std::string& name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

bool is_number(const std::string& s) {
  std::istringstream in(s);
  double v = 0;
  // The eof test refuses trailing text: "3m" reads as 3 but stops short of the end.
  return (in >> v) && in.eof() && std::isfinite(v);
}

// Both bounds are allowed, and out is written only on success. With 1 to 1000, "1000" passes while
// "1001" and "10.5" fail.
bool parse_int(const std::string& s, int lo, int hi, int& out) {
  std::istringstream in(s);
  long v = 0;
  if (!(in >> v) || !in.eof() || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// The '#' is optional: "#ff8000" and "ff8000" both give 0xff8000, with red in the highest of the
// three bytes. The digits are checked first, so stoul has nothing to throw about.
bool parse_colour(std::string s, std::uint32_t& out) {
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6 || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); }))
    return false;
  out = static_cast<std::uint32_t>(std::stoul(s, nullptr, 16));
  return true;
}

// Takes the running hash and returns the new one, so that fields can be chained; their order is
// part of the result.
std::uint64_t fnv1a(std::uint64_t h, const std::string& bytes) {
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
  return (h ^ 0xff) * 0x100000001b3ULL;  // a separator, so "ab"+"c" and "a"+"bc" differ
}

// What identifies a tool file without reading all of it.
std::string fingerprint(const fs::path& file) {
  // With an error code these calls do not throw, so a missing file still gets a text and the
  // failure surfaces when the file is used. Since the time is included, merely touching a tool
  // file bakes its items again.
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  const auto time = fs::last_write_time(file, ec).time_since_epoch().count();
  return file.string() + " " + std::to_string(size) + " " + std::to_string(time);
}

// Directory order is unspecified, so sorting is what fixes the order of items and messages, and
// which of two equal names counts as the first. A missing folder gives an empty list.
std::vector<fs::path> sorted_entries(const fs::path& dir, bool want_dirs, const std::string& extension = "") {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (want_dirs ? e.is_directory() : (e.is_regular_file() && e.path().extension() == extension))
      found.push_back(e.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Default stream format: 12.0 becomes "12", 12.5 stays "12.5", and six significant digits are
// kept, so 1234.567 becomes "1234.57".
std::string number_text(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Reads the source tree into a list of items to bake, checking every line of the lists.
class Collector {
 public:
  Collector(const BakeOptions& options, BakeReport& report) : opt_(options), report_(report) {}

  std::vector<Item> items;
  std::vector<std::string> font_lines;

  void collect() {
    for (const auto& dir : sorted_entries(opt_.source_dir / "art", true)) art_folder(dir);
    for (const auto& dir : sorted_entries(opt_.source_dir / "sound", true)) sound_folder(dir);
    fonts(opt_.source_dir / "fonts.txt");
  }

 private:
  struct SpriteLine {
    std::string where;
    int frames;
    std::string xorig, yorig;
    // Set once an SVG has claimed the line. Lines still unclaimed at the end of the folder are
    // reported, which catches a renamed or misspelt picture.
    bool used = false;
  };

  void art_folder(const fs::path& dir) {
    auto lines = sprite_lines(dir / "sprites.txt");
    for (const auto& svg : sorted_entries(dir, false, ".svg")) {
      Item item;
      item.kind = Kind::Svg;
      item.name = svg.stem().string();
      item.source = svg;
      item.where = svg.string();
      if (auto it = lines.find(item.name); it != lines.end()) {
        it->second.used = true;
        item.frames = it->second.frames;
        item.xorig = it->second.xorig;
        item.yorig = it->second.yorig;
      }
      add(std::move(item));
    }
    for (const auto& [name, line] : lines)
      if (!line.used) error(line.where, "no " + name + ".svg in " + dir.filename().string());
    glyphs(dir / "glyphs.txt");
  }

  std::map<std::string, SpriteLine> sprite_lines(const fs::path& file) {
    std::map<std::string, SpriteLine> lines;
    for (const auto& l : read_config(file)) {
      const std::string where = file.string() + ":" + std::to_string(l.number);
      int frames = 0;
      // The chain reports the first fault of a line and no more. The emplace stands last, so a
      // faulty line does not claim its name.
      if (l.words.size() != 4) {
        error(where, "expected NAME FRAMES XORIG YORIG");
      } else if (!parse_int(l.words[1], 1, 1000, frames)) {
        error(where, "FRAMES must be a whole number from 1: '" + l.words[1] + "'");
      } else if (!is_number(l.words[2]) || !is_number(l.words[3])) {
        error(where, "XORIG and YORIG must be numbers");
      } else if (!lines.emplace(l.words[0], SpriteLine{where, frames, l.words[2], l.words[3]}).second) {
        error(where, l.words[0] + " is listed twice");
      }
    }
    return lines;
  }

  void glyphs(const fs::path& file) {
    for (const auto& l : read_config(file)) {
      const std::string where = file.string() + ":" + std::to_string(l.number);
      Item item;
      item.kind = Kind::Glyph;
      item.source = file;
      item.where = where;
      const auto& w = l.words;
      const auto origin_ok = [](const std::string& s) { return s == "c" || s == "o" || is_number(s); };
      if (w.size() != 6) {
        error(where, "expected NAME GLYPHNAME SIZE_PX COLOUR_HEX XORIG YORIG");
      } else if (!parse_int(w[2], 4, 2048, item.size_px)) {
        error(where, "SIZE_PX must be a whole number from 4 to 2048: '" + w[2] + "'");
      } else if (!parse_colour(w[3], item.colour)) {
        error(where, "COLOUR_HEX must be six hex digits RRGGBB: '" + w[3] + "'");
      } else if (!origin_ok(w[4]) || !origin_ok(w[5])) {
        error(where, "XORIG and YORIG must be numbers, c (centre) or o (the glyph's own origin)");
      } else {
        item.name = w[0];
        item.glyph = w[1];
        item.xorig = w[4];
        item.yorig = w[5];
        // Clashing names are left to add(), which also sees the SVGs and the other folders, not
        // just this list.
        add(std::move(item));
      }
    }
  }

  void sound_folder(const fs::path& dir) {
    for (const auto& notes : sorted_entries(dir, false, ".notes")) {
      Item item;
      item.kind = Kind::Sound;
      item.name = notes.stem().string();
      item.source = notes;
      item.where = notes.string();
      add(std::move(item));
    }
  }

  void fonts(const fs::path& file) {
    std::set<std::string> names;
    for (const auto& l : read_config(file)) {
      const std::string where = file.string() + ":" + std::to_string(l.number);
      int size = 0;
      if (l.words.size() != 3) {
        error(where, "expected NAME FILE SIZE");
        continue;
      }
      // The path operator lets an absolute right side replace the left, so FILE may be relative to
      // the source folder or a full path. The absolute result keeps the manifest independent of
      // the working directory.
      const fs::path font = fs::absolute(opt_.source_dir / l.words[1]).lexically_normal();
      // Fonts are not baked: the manifest points at the font file where it lies, so that file has
      // to stay there. Their names are checked only against each other, so a font may share a
      // sprite's name.
      if (!valid_name(l.words[0])) error(where, "a name is letters, digits and _: '" + l.words[0] + "'");
      else if (!names.insert(l.words[0]).second) error(where, l.words[0] + " is listed twice");
      else if (!fs::is_regular_file(font)) error(where, "no font file " + font.string());
      else if (!parse_int(l.words[2], 1, 1000, size)) error(where, "SIZE must be a whole number: '" + l.words[2] + "'");
      else font_lines.push_back("font " + l.words[0] + " " + font.string() + " " + std::to_string(size));
    }
  }

  void add(Item item) {
    if (!valid_name(item.name)) return error(item.where, "a name is letters, digits and _: '" + item.name + "'");
    // emplace leaves an existing entry alone, so on a clash it->second still tells where the name
    // was first defined.
    auto [it, fresh] = defined_.emplace(item.key(), item.where);
    if (!fresh) return error(item.where, item.name + " is already defined by " + it->second);
    // Hashed last, because the hash reads the frames, origins and glyph fields that the callers
    // fill in.
    item.hash = hash_of(item);
    items.push_back(std::move(item));
  }

  std::uint64_t hash_of(const Item& item) const {
    // Whatever can change an item's output has to be mixed in below. A setting left out would let
    // an old file pass as current after that setting was edited.
    std::uint64_t h = fnv1a(fnv1a(0xcbf29ce484222325ULL, kBakeFormat), program_);
    h = fnv1a(h, item.key() + " " + std::to_string(item.frames) + " " + item.xorig + " " + item.yorig);
    switch (item.kind) {
      case Kind::Svg:
        return fnv1a(h, read_file(item.source));
      case Kind::Glyph:
        // A glyph's source is the whole list, so its own fields are hashed instead of the file:
        // editing one line bakes only that glyph again.
        h = fnv1a(h, item.glyph + " " + std::to_string(item.size_px) + " " + std::to_string(item.colour));
        return fnv1a(h, fingerprint(opt_.emmentaler));
      case Kind::Sound:
        return fnv1a(fnv1a(h, read_file(item.source)), fingerprint(opt_.soundfont));
    }
    return h;
  }

  void error(const std::string& where, const std::string& message) { report_.errors.push_back(where + ": " + message); }

  const BakeOptions& opt_;
  BakeReport& report_;
  std::map<std::string, std::string> defined_;  // key -> where
  // The size and time are read through the link, so they belong to the running binary although the
  // path text stays the same.
  const std::string program_ = fingerprint("/proc/self/exe");  // a rebuilt baker bakes everything again
};

// Frames lie side by side, so a strip 64 wide with 4 frames is written with a frame width of 16.
// The box is shared by all frames and includes its right and bottom pixels.
std::string sprite_line(const Item& item, const Image& strip, double xorig, double yorig) {
  const PixelBox box = opaque_box(strip, item.frames);
  std::ostringstream s;
  s << "sprite " << item.name << " " << item.relative_output() << " " << item.frames << " "
    << strip.width / item.frames << " " << strip.height << " " << number_text(xorig) << " " << number_text(yorig)
    << " " << box.left << " " << box.top << " " << box.right << " " << box.bottom;
  return s.str();
}

// Bakes one item at a time; owns the thread's synthesiser, made on the first sound.
class Worker {
 public:
  explicit Worker(const BakeOptions& options) : opt_(options) {}

  Outcome bake(const Item& item) {
    // An exception that left a thread's function would end the whole program, so it becomes a
    // failed outcome for this one item.
    try {
      switch (item.kind) {
        case Kind::Svg: return svg(item);
        case Kind::Glyph: return glyph(item);
        case Kind::Sound: return sound(item);
      }
    } catch (const std::exception& e) {
      return failed(item.where, e.what());
    }
    return {};
  }

 private:
  static Outcome failed(const std::string& where, const std::string& message) { return {"", {where + ": " + message}, ""}; }

  Outcome svg(const Item& item) {
    const fs::path png = item.output(opt_.out_dir);
    if (auto err = rasterise_svg(item.source, png); !err.empty()) return failed(item.where, err);
    Image strip;
    if (!load_png(png, strip)) return failed(item.where, "cannot read the rasterised " + png.string());
    if (!save_png(png, strip)) return failed(item.where, "cannot write the PNG");  // in the layout fastest to load
    // A strip 100 wide cannot hold 3 equal frames, since 100 % 3 is 1; 99 would give 33 each. The
    // failed item gets no manifest line and so no cache entry, and the next run tries it again.
    if (strip.width % item.frames != 0)
      return failed(item.where, "width " + std::to_string(strip.width) + " is not a multiple of " +
                                    std::to_string(item.frames) + " frames");
    return {sprite_line(item, strip, std::stod(item.xorig), std::stod(item.yorig)), {}, ""};
  }

  Outcome glyph(const Item& item) {
    Glyph g;
    if (auto err = render_glyph(opt_.emmentaler, item.glyph, item.size_px, item.colour, g); !err.empty())
      return failed(item.where, err);
    if (!save_png(item.output(opt_.out_dir), g.image)) return failed(item.where, "cannot write the PNG");
    // c is half of the whole image, margin included, so a width of 25 gives 12.5. Anything but c
    // and o was checked to be a number when the list was read.
    const auto origin = [](const std::string& s, int extent, double own) {
      return s == "c" ? extent / 2.0 : s == "o" ? own : std::stod(s);
    };
    return {sprite_line(item, g.image, origin(item.xorig, g.image.width, g.pen_x),
                        origin(item.yorig, g.image.height, g.pen_y)),
            {}, ""};
  }

  Outcome sound(const Item& item) {
    const ParsedNotes parsed = parse_notes(read_file(item.source));
    Outcome out;
    for (const auto& e : parsed.errors) out.errors.push_back(item.where + ":" + std::to_string(e.line) + ": " + e.message);
    if (!parsed.ok()) return out;
    // If the constructor throws, synth_ stays empty and the next sound tries again, so each sound
    // reports the failure under its own name.
    if (!synth_) synth_ = std::make_unique<Synth>(opt_.soundfont);
    const Audio audio = synth_->render(parsed.list);
    if (!write_ogg(item.output(opt_.out_dir), audio)) return failed(item.where, "cannot write the Ogg Vorbis file");
    // Clipping does not fail the item. Its line is cached like any other, so the warning appears
    // only in runs that bake the sound, not when it is reused.
    if (audio.clipped > 0)
      out.warning = item.where + ": " + std::to_string(audio.clipped) + " samples clipped; lower its gain";
    out.line = "sound " + item.name + " " + item.relative_output() + " " + std::to_string(audio.length_ms());
    return out;
  }

  const BakeOptions& opt_;
  std::unique_ptr<Synth> synth_;
};

// Each line holds the key, the hash in hex, and then the manifest line with its spaces. Reading
// stops at the first line that does not fit, and items not read by then are simply baked again.
std::map<std::string, CachedItem> read_cache(const fs::path& file) {
  std::map<std::string, CachedItem> cache;
  std::ifstream in(file);
  std::string key, line;
  std::uint64_t hash = 0;
  while (in >> key >> std::hex >> hash >> std::dec && std::getline(in >> std::ws, line)) cache[key] = {hash, line};
  return cache;
}

bool write_atomically(const fs::path& file, const std::vector<std::string>& lines) {
  const fs::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    for (const auto& l : lines) out << l << "\n";
    // Flushed by hand so that a full disk shows in the stream state before the rename; the
    // destructor would drop that error. The inner block closes the file before it is renamed.
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  // The rename swaps the file in one step, so a reader finds the old content or the whole new
  // content, not a half-written list.
  fs::rename(tmp, file, ec);
  return !ec;
}

// The workers outlive their threads: no synth is freed while another still renders from the shared samples.
void run_parallel(const BakeOptions& options, const std::vector<const Item*>& todo, std::vector<Outcome>& outcomes) {
  std::atomic<std::size_t> next{0};
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // There are no more threads than items: 8 jobs for 3 items make 3. With nothing to do the count
  // is 0, hence the test before workers[0] is used.
  const std::size_t threads = std::min<std::size_t>(options.jobs > 0 ? options.jobs : cores, todo.size());
  std::vector<std::unique_ptr<Worker>> workers;
  for (std::size_t t = 0; t < threads; ++t) workers.push_back(std::make_unique<Worker>(options));
  const auto work = [&](Worker& worker) {
    for (std::size_t i; (i = next.fetch_add(1)) < todo.size();) outcomes[i] = worker.bake(*todo[i]);
  };
  std::vector<std::thread> pool;
  // The calling thread serves as worker 0, so one fewer is started. std::ref is needed because
  // std::thread copies its arguments.
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work, std::ref(*workers[t]));
  if (threads > 0) work(*workers[0]);
  for (auto& t : pool) t.join();
}

// Deletes baked files whose source is gone, and leftovers of an interrupted run.
int remove_stale(const fs::path& dir, const std::set<std::string>& keep) {
  int removed = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (e.is_regular_file() && !keep.count(e.path().filename().string()) && fs::remove(e.path(), ec)) ++removed;
  }
  return removed;
}

}  // namespace

std::filesystem::path configured_soundfont() { return VELMO_SOUNDFONT; }
std::filesystem::path configured_emmentaler() { return VELMO_EMMENTALER; }

BakeReport bake_all(const BakeOptions& options) {
  BakeReport report;
  Collector sources(options, report);
  sources.collect();
  fs::create_directories(options.out_dir / "art");
  fs::create_directories(options.out_dir / "sound");
  // Done on this thread before the workers begin to load PNGs at the same time.
  IMG_Init(IMG_INIT_PNG);

  const auto cache = options.force ? std::map<std::string, CachedItem>{} : read_cache(options.out_dir / kCacheFile);
  // One slot for each item, in item order. A slot that is still empty after the merge marks a
  // failed item.
  std::vector<std::string> lines(sources.items.size());
  std::vector<const Item*> todo;
  std::vector<std::size_t> todo_index;
  for (std::size_t i = 0; i < sources.items.size(); ++i) {
    const Item& item = sources.items[i];
    auto it = cache.find(item.key());
    // A matching hash is not enough, since the output may have been deleted by hand.
    if (it != cache.end() && it->second.hash == item.hash && fs::exists(item.output(options.out_dir))) {
      lines[i] = it->second.line;
      ++report.reused;
    } else {
      // Points into sources.items, which must not grow from here on.
      todo.push_back(&item);
      todo_index.push_back(i);
    }
  }
  // FluidSynth shares decoded samples between synths of one process: decode them once here, not in every worker.
  std::unique_ptr<Synth> primer;
  if (std::any_of(todo.begin(), todo.end(), [](const Item* i) { return i->kind == Kind::Sound; })) {
    try {
      primer = std::make_unique<Synth>(options.soundfont);
    } catch (const std::exception&) {
      // every sound reports the failure itself
    }
  }
  std::vector<Outcome> outcomes(todo.size());
  run_parallel(options, todo, outcomes);
  // run_parallel has joined its threads and freed its workers by now, so the decoded samples were
  // held through all of the rendering.
  primer.reset();
  for (std::size_t k = 0; k < todo.size(); ++k) {
    Outcome& o = outcomes[k];
    report.errors.insert(report.errors.end(), o.errors.begin(), o.errors.end());
    if (!o.warning.empty()) report.warnings.push_back(o.warning);
    if (!o.line.empty()) {
      lines[todo_index[k]] = o.line;
      ++report.baked;
    }
  }

  std::vector<std::string> cache_lines;
  std::set<std::string> art, sound;
  for (std::size_t i = 0; i < sources.items.size(); ++i) {
    // Failed items are put in the keep sets as well, so a mistake in a source does not delete the
    // picture or sound baked from it earlier.
    const Item& item = sources.items[i];
    (item.kind == Kind::Sound ? sound : art).insert(item.output(options.out_dir).filename().string());
    if (lines[i].empty()) continue;
    std::ostringstream hash;
    hash << std::hex << item.hash;
    cache_lines.push_back(item.key() + " " + hash.str() + " " + lines[i]);
  }
  report.removed = remove_stale(options.out_dir / "art", art) + remove_stale(options.out_dir / "sound", sound);
  // Written before the return on errors, so the items that did succeed are not baked again once
  // the faulty ones are mended.
  write_atomically(options.out_dir / kCacheFile, cache_lines);
  if (!report.ok()) return report;

  // Sprites, then fonts, then sounds, each by name, so the manifest only changes where an asset did.
  std::vector<std::string> manifest, sounds;
  for (std::size_t i = 0; i < sources.items.size(); ++i)
    (sources.items[i].kind == Kind::Sound ? sounds : manifest).push_back(lines[i]);
  std::sort(manifest.begin(), manifest.end());
  std::sort(sounds.begin(), sounds.end());
  // Font lines keep the order of their list; only the groups around them are sorted.
  manifest.insert(manifest.end(), sources.font_lines.begin(), sources.font_lines.end());
  manifest.insert(manifest.end(), sounds.begin(), sounds.end());
  if (!write_atomically(options.out_dir / "manifest.txt", manifest))
    report.errors.push_back((options.out_dir / "manifest.txt").string() + ": cannot write");
  return report;
}

}  // namespace bake
