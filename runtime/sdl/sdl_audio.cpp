#include "runtime/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "runtime/headless/silent_audio.h"

namespace rt {

namespace {
constexpr int kRate = 44100;
constexpr int kBufferFrames = 512;  // about 12 ms: a tap is heard within the frame it was pressed or the next
}  // namespace

std::unique_ptr<AudioBackend> SdlAudio::open(const AssetManifest& assets, int channels) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    std::fprintf(stderr, "velmo: no sound device (%s); playing silently\n", SDL_GetError());
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<SilentAudio>(&assets, channels);
  }
  Mix_AllocateChannels(channels);
  return std::unique_ptr<AudioBackend>(new SdlAudio(assets, channels));
}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  for (auto& [name, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& sound) {
  auto it = chunks_.find(sound);
  if (it != chunks_.end()) return it->second;
  const SoundInfo* info = assets_.sound(sound);
  Mix_Chunk* c = info ? Mix_LoadWAV(info->file.c_str()) : nullptr;
  if (!c) std::fprintf(stderr, "velmo: cannot load sound %s: %s\n", sound.c_str(), Mix_GetError());
  chunks_[sound] = c;
  return c;
}

void SdlAudio::play(int channel, const std::string& sound, bool loop) {
  if (channel < 0 || channel >= channels_) return;
  Mix_HaltChannel(channel);
  if (Mix_Chunk* c = chunk(sound)) Mix_PlayChannel(channel, c, loop ? -1 : 0);
}

void SdlAudio::stop(int channel) {
  if (channel >= 0 && channel < channels_) Mix_HaltChannel(channel);
}

void SdlAudio::pause(int channel) {
  if (channel >= 0 && channel < channels_) Mix_Pause(channel);
}

void SdlAudio::resume(int channel) {
  if (channel >= 0 && channel < channels_) Mix_Resume(channel);
}

// A paused channel still counts as playing, so pause keeps its place in the pool.
bool SdlAudio::busy(int channel) const { return channel >= 0 && channel < channels_ && Mix_Playing(channel) != 0; }

}  // namespace rt
