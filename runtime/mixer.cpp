#include "runtime/mixer.h"

#include <algorithm>

namespace rt {

Mixer::Mixer(AudioBackend& backend) : backend_(backend), slots_(std::max(0, backend.channels())) {}

int Mixer::play(const std::string& name, int priority, bool loop) {
  // Muted runs still record every start, so headless --mute runs can be checked for what they would play.
  if (muted_) {
    record({name, priority, loop});
    return -1;
  }
  reap();
  Slot* chosen = nullptr;
  for (Slot& s : slots_)
    if (!s.used) {
      chosen = &s;
      break;
    }
  if (!chosen) {
    for (Slot& s : slots_)
      if (!chosen || s.s.priority < chosen->s.priority ||
          (s.s.priority == chosen->s.priority && s.order < chosen->order))
        chosen = &s;
    if (!chosen || chosen->s.priority > priority) return -1;
    backend_.stop(chosen->s.channel);
  }
  int channel = int(chosen - slots_.data());
  backend_.play(channel, name, loop);
  *chosen = Slot{PlayingSound{name, priority, loop, false, channel}, next_order_++, true};
  record({name, priority, loop});
  return channel;
}

// The lists are for whoever checks what played; a long session keeps only its latest starts.
void Mixer::record(const SoundStart& s) {
  for (std::vector<SoundStart>* list : {&started_, &log_}) {
    if (list->size() >= kStartsKept) list->erase(list->begin(), list->begin() + kStartsKept / 2);
    list->push_back(s);
  }
}

void Mixer::stop(const std::string& name) {
  for (Slot& s : slots_)
    if (s.used && s.s.name == name) {
      backend_.stop(s.s.channel);
      s = Slot{};
    }
}

void Mixer::pause_all() {
  for (Slot& s : slots_)
    if (s.used && !s.s.paused) {
      backend_.pause(s.s.channel);
      s.s.paused = true;
    }
}

void Mixer::resume_all() {
  for (Slot& s : slots_)
    if (s.used && s.s.paused) {
      backend_.resume(s.s.channel);
      s.s.paused = false;
    }
}

bool Mixer::is_playing(const std::string& name) const { return copies(name) > 0; }

// Asks the backend too, so a sound that ended since the last reap is not counted.
int Mixer::copies(const std::string& name) const {
  int n = 0;
  for (const Slot& s : slots_)
    if (s.used && s.s.name == name && backend_.busy(s.s.channel)) ++n;
  return n;
}

void Mixer::advance_ms(double ms) {
  backend_.advance_ms(ms);
  reap();
}

std::vector<PlayingSound> Mixer::playing() const {
  std::vector<const Slot*> live;
  for (const Slot& s : slots_)
    if (s.used && backend_.busy(s.s.channel)) live.push_back(&s);
  std::sort(live.begin(), live.end(), [](const Slot* a, const Slot* b) { return a->order < b->order; });
  std::vector<PlayingSound> out;
  for (const Slot* s : live) out.push_back(s->s);
  return out;
}

std::vector<SoundStart> Mixer::take_started() {
  std::vector<SoundStart> out;
  out.swap(started_);
  return out;
}

void Mixer::reap() {
  for (Slot& s : slots_)
    if (s.used && !backend_.busy(s.s.channel)) s = Slot{};
}

}  // namespace rt
