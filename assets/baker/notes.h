#pragma once
// The `.notes` text format: tracks of notes, chords and rests that the baker renders with FluidSynth.
#include <string>
#include <string_view>
#include <vector>

namespace bake {

constexpr int kDrumChannel = 9;  // General MIDI percussion
constexpr int kMaxTracks = 15;   // one MIDI channel each, the percussion channel aside

struct NoteEvent {
  double start = 0;  // seconds from the start of the sound
  double end = 0;
  int key = 60;  // MIDI note number
  int velocity = 100;
  int program = 0;
  int channel = 0;
};

struct NoteList {
  double tempo = 120;  // quarter notes per minute
  double tail = 0.3;   // seconds rendered after the music ends
  double gain = 0.6;   // FluidSynth master gain
  int tracks = 1;
  double music_end = 0;  // end of the longest track, in seconds
  std::vector<NoteEvent> notes;

  double length() const { return music_end + tail; }
  bool loops() const { return tail == 0; }
};

struct NoteError {
  int line = 0;  // 1-based
  std::string message;
};

struct ParsedNotes {
  NoteList list;
  std::vector<NoteError> errors;
  bool ok() const { return errors.empty(); }
};

ParsedNotes parse_notes(std::string_view text);

// "C4" 60, "C#4" 61, "Bb3" 58, "n37" 37; -1 when the name is not a note.
int parse_key(std::string_view name);

}  // namespace bake
