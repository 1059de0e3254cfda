/*
 * Turns note text into timed note events in a single pass, collecting errors with their line
 * numbers instead of stopping at the first. Each line either changes a setting or appends notes at
 * the current track's cursor, which counts whole notes and is converted to seconds with the tempo.
 * Tracks are written one after another but all start at time zero, so they sound together and the
 * events come out in text order, not time order. A closing step derives the total length from the
 * longest track.
 */
#include "assets/baker/notes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

namespace bake {
namespace {

// Settings of one track while it is read. They are copied into each note as it is added, so a
// change affects only the notes after it.
struct TrackState {
  double cursor = 0;  // whole notes from the start
  int velocity = 100;
  int program = 0;
  int channel = 0;
  bool drums = false;
};

std::optional<long> parse_int(std::string_view s) {
  long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must fill the whole view: "12x" stops early and is refused, as are an empty view
  // and a value too large for long.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<double> parse_real(const std::string& s) {
  std::istringstream in(s);
  double v = 0;
  // Reading must have reached the end of the text, so trailing characters such as the x in "1.5x"
  // are refused.
  if (!(in >> v) || !in.eof() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "1/4", "3/8", "2": a length in whole notes.
std::optional<double> parse_length(std::string_view s) {
  const auto slash = s.find('/');
  // Without a slash, find gives npos and substr takes the whole word, so "2" is 2/1. With one,
  // "3/8" gives 0.375.
  const auto num = parse_int(s.substr(0, slash));
  const auto den = slash == std::string_view::npos ? std::optional<long>(1) : parse_int(s.substr(slash + 1));
  if (!num || !den || *num <= 0 || *den <= 0) return std::nullopt;
  return static_cast<double>(*num) / static_cast<double>(*den);
}

std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<std::string_view> split_chord(std::string_view s) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const auto plus = s.find('+', from);
    // An empty part is kept, so "C4+" yields "C4" and "", and parse_key then refuses the empty
    // name. The parts are views into s and must not outlive it.
    parts.push_back(s.substr(from, plus - from));
    if (plus == std::string_view::npos) return parts;
    from = plus + 1;
  }
}

// Channel of the n-th melodic track, skipping the percussion channel.
int melodic_channel(int track) { return track < kDrumChannel ? track : track + 1; }

class Parser {
 public:
  ParsedNotes run(std::string_view text) {
    for (std::size_t from = 0; from < text.size();) {
      auto nl = text.find('\n', from);
      if (nl == std::string_view::npos) nl = text.size();
      ++line_;
      parse_line(text.substr(from, nl - from));
      from = nl + 1;
    }
    line_ = std::max(line_, 1);  // what is wrong with the whole file is told at its last line
    finish();
    return std::move(out_);
  }

 private:
  void parse_line(std::string_view line) {
    line = line.substr(0, line.find('#'));
    const auto words = split_words(line);
    if (words.empty()) return;
    const std::string& head = words[0];
    if (head == "track") return words.size() == 1 ? new_track() : error("'track' takes nothing after it");
    if (words.size() != 2) return error("expected a command and one value, or a note and a length: '" + std::string(line) + "'");
    const std::string& value = words[1];
    if (head == "tempo") return set_tempo(value);
    if (head == "program") return set_program(value);
    if (head == "velocity") return set_velocity(value);
    if (head == "tail") return set_real(value, out_.list.tail, 0, 60, "tail");
    if (head == "gain") return set_real(value, out_.list.gain, 0.001, 10, "gain");
    // Any other first word is taken as a note, chord or rest, so a misspelt command is reported
    // from there.
    add_notes(head, value);
  }

  void new_track() {
    if (static_cast<int>(tracks_.size()) >= kMaxTracks) return error("more than 15 tracks");
    TrackState t;
    // The index is taken before the push: the tenth track has index 9 and gets channel 10, and the
    // fifteenth gets 15, the last MIDI channel.
    t.channel = melodic_channel(static_cast<int>(tracks_.size()));
    tracks_.push_back(t);
  }

  void set_tempo(const std::string& value) {
    if (tempo_set_) return error("tempo given twice");
    // Notes already added hold seconds worked out with the old tempo, so a later change would
    // leave them out of step. A rest counts as music here too.
    if (music_started_) return error("tempo must come before the first note");
    set_real(value, out_.list.tempo, 1, 1000, "tempo");
    tempo_set_ = true;
  }

  void set_program(const std::string& value) {
    TrackState& t = track();
    if (value == "drums") {
      t.drums = true;
      return;
    }
    const auto p = parse_int(value);
    if (!p || *p < 0 || *p > 127) return error("program must be 0..127 or 'drums': '" + value + "'");
    t.program = static_cast<int>(*p);
    // A program number after "drums" returns the track to its own melodic channel.
    t.drums = false;
  }

  void set_velocity(const std::string& value) {
    const auto v = parse_int(value);
    if (!v || *v < 1 || *v > 127) return error("velocity must be 1..127: '" + value + "'");
    track().velocity = static_cast<int>(*v);
  }

  void set_real(const std::string& value, double& field, double lo, double hi, const char* what) {
    const auto v = parse_real(value);
    if (!v || *v < lo || *v > hi) {
      std::ostringstream msg;
      msg << what << " must be a number from " << lo << " to " << hi << ": '" << value << "'";
      return error(msg.str());
    }
    field = *v;
  }

  // Names and length are all checked before anything is stored, so a faulty line adds no notes and
  // leaves the cursor where it was. The rest "r" leaves keys empty and only moves the cursor.
  void add_notes(const std::string& names, const std::string& length_text) {
    const auto length = parse_length(length_text);
    std::vector<int> keys;
    if (names != "r") {
      for (auto name : split_chord(names)) {
        const int key = parse_key(name);
        if (key < 0) return error("unknown command or note '" + std::string(name) + "'");
        keys.push_back(key);
      }
    }
    if (!length) return error("length must be a fraction like 1/4: '" + length_text + "'");
    music_started_ = true;
    TrackState& t = track();
    // A whole note is four quarters of 60 / tempo seconds each: at tempo 120 it lasts 2 s, so a
    // length of 1/4 is 0.5 s.
    const double whole = 240.0 / out_.list.tempo;  // seconds per whole note
    for (int key : keys) {
      NoteEvent e;
      e.start = t.cursor * whole;
      e.end = (t.cursor + *length) * whole;
      e.key = key;
      e.velocity = t.velocity;
      e.program = t.program;
      e.channel = t.drums ? kDrumChannel : t.channel;
      out_.list.notes.push_back(e);
    }
    // Moved once after the loop, so the notes of a chord share their start and end.
    t.cursor += *length;
  }

  void finish() {
    const double whole = 240.0 / out_.list.tempo;
    double longest = 0;
    // Cursors include rests, so a rest at the end of a track lengthens the sound.
    for (const auto& t : tracks_) longest = std::max(longest, t.cursor);
    out_.list.music_end = longest * whole;
    out_.list.tracks = static_cast<int>(tracks_.size());
    if (!music_started_) error("no notes or rests");
    else if (out_.list.length() <= 0) error("the sound has no length");
  }

  // The newest track is the current one. The list starts with one track and never shrinks, so
  // back() is valid.
  TrackState& track() { return tracks_.back(); }
  void error(std::string message) { out_.errors.push_back({line_, std::move(message)}); }

  ParsedNotes out_;
  std::vector<TrackState> tracks_{TrackState{}};  // the file starts with an implicit track
  int line_ = 0;
  bool tempo_set_ = false;
  bool music_started_ = false;
};

}  // namespace

int parse_key(std::string_view name) {
  if (name.size() >= 2 && name[0] == 'n') {
    const auto n = parse_int(name.substr(1));
    return n && *n >= 0 && *n <= 127 ? static_cast<int>(*n) : -1;
  }
  // Semitones above C, because MIDI octaves start at C while the letters start at A.
  static constexpr int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') return -1;
  int key = kPitchClass[name[0] - 'A'];
  name.remove_prefix(1);
  if (!name.empty() && (name[0] == '#' || name[0] == 'b')) {
    key += name[0] == '#' ? 1 : -1;
    name.remove_prefix(1);
  }
  const auto octave = parse_int(name);
  // Checking the octave first keeps the sum below small.
  if (name.empty() || !octave || *octave < -1 || *octave > 9) return -1;
  // Octave -1 starts at key 0, so "Bb3" is 11 - 1 + 4 * 12 = 58.
  key += static_cast<int>(*octave + 1) * 12;
  // The ends of the octave range can still leave the MIDI keys: "G9" is 127, but "A9" would be 129
  // and "Cb-1" would be -1.
  return key >= 0 && key <= 127 ? key : -1;
}

// Each call needs a new Parser, since run moves the result out and leaves the tracks and flags as
// they ended.
ParsedNotes parse_notes(std::string_view text) { return Parser().run(text); }

}  // namespace bake
