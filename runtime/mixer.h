#pragma once
// Sound: the channel policy lives here; backends only play what they are told on a channel.
#include <string>
#include <vector>

namespace rt {

// What a backend does: play a loaded sound on a given channel, stop, pause, resume.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual int channels() const = 0;
  virtual void play(int channel, const std::string& sound, bool loop) = 0;
  virtual void stop(int channel) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  // False once a sound that was not looped has finished.
  virtual bool busy(int channel) const = 0;
  // Time passes (the silent backend counts it; a real device keeps its own).
  virtual void advance_ms(double /*ms*/) {}
};

struct SoundStart {
  std::string name;
  int priority = 0;
  bool loop = false;
};

struct PlayingSound {
  std::string name;
  int priority = 0;
  bool loop = false;
  bool paused = false;
  int channel = -1;
};

// Plays named sounds on a pool of channels. When every channel is busy, the playing sound of lowest
// priority (the oldest of those) gives way, if its priority is not above the new one; otherwise the new
// sound is dropped.
class Mixer {
 public:
  explicit Mixer(AudioBackend& backend);

  // Returns the channel, or -1 when the sound was dropped or muted.
  int play(const std::string& name, int priority, bool loop);
  void stop(const std::string& name);  // every copy
  void pause_all();
  void resume_all();
  bool is_playing(const std::string& name) const;
  int copies(const std::string& name) const;

  void set_muted(bool m) { muted_ = m; }
  void advance_ms(double ms);  // once a frame: lets finished sounds free their channels

  std::vector<PlayingSound> playing() const;
  std::vector<SoundStart> take_started();  // sounds started since the last call
  const std::vector<SoundStart>& started_log() const { return log_; }  // the run's starts, latest 4096 at most
  void clear_log() { log_.clear(); }

 private:
  struct Slot {
    PlayingSound s;
    long order = 0;  // start order, for the oldest-first rule
    bool used = false;
  };
  void reap();
  void record(const SoundStart& s);
  static constexpr std::size_t kStartsKept = 4096;
  AudioBackend& backend_;
  std::vector<Slot> slots_;
  std::vector<SoundStart> started_;
  std::vector<SoundStart> log_;
  long next_order_ = 0;
  bool muted_ = false;
};

}  // namespace rt
