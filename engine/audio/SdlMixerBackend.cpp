#include "engine/audio/SdlMixerBackend.h"

#include "engine/core/SharedLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/audio/AlsaMessages.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int InitialChannels = 16;

// SDL_mixer is loaded by the first opening (on the worker that opens the device), not with
// the game: its decoders bring two dozen libraries that only slowed every start-up.
struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWavRw = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
};
MixerLibrary mix;  // filled once by LoadMixer, before any backend exists

// Loads the library once for the process (never closed); false with the reason in `why`.
bool LoadMixer(std::string& why) {
  static std::once_flag once;
  static std::string failure;
  std::call_once(once, [] {
    SharedLibrary library("libSDL2_mixer-2.0.so.0", "libsdl2-mixer-2.0-0", failure);
    if (!library.IsOpen()) return;
    MixerLibrary loaded;
    library.Find(loaded.OpenAudio, "Mix_OpenAudio");
    library.Find(loaded.CloseAudio, "Mix_CloseAudio");
    library.Find(loaded.QuerySpec, "Mix_QuerySpec");
    library.Find(loaded.AllocateChannels, "Mix_AllocateChannels");
    library.Find(loaded.QuickLoadRaw, "Mix_QuickLoad_RAW");
    library.Find(loaded.LoadWavRw, "Mix_LoadWAV_RW");
    library.Find(loaded.FreeChunk, "Mix_FreeChunk");
    library.Find(loaded.PlayChannelTimed, "Mix_PlayChannelTimed");
    library.Find(loaded.HaltChannel, "Mix_HaltChannel");
    library.Find(loaded.Volume, "Mix_Volume");
    library.Find(loaded.Pause, "Mix_Pause");
    library.Find(loaded.Resume, "Mix_Resume");
    library.Find(loaded.Playing, "Mix_Playing");
    if (library.Complete()) mix = loaded;
    else failure = "the loaded SDL_mixer lacks functions the game calls";
  });
  why = failure;
  return failure.empty();
}

bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// Linear resampling: playing the result at the clip's rate sounds `pitch` times faster.
std::vector<std::int16_t> Resample(const AudioClip& clip, float pitch) {
  const int channels = clip.Channels();
  const std::size_t frames = clip.Frames();
  const std::size_t outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
  std::vector<std::int16_t> out(outFrames * static_cast<std::size_t>(channels));
  const auto& in = clip.Samples();
  for (std::size_t f = 0; f < outFrames; ++f) {
    const double pos = static_cast<double>(f) * pitch;
    const std::size_t i = static_cast<std::size_t>(pos);
    const double frac = pos - static_cast<double>(i);
    for (int c = 0; c < channels; ++c) {
      const double a = in[i * channels + c];
      const double b = i + 1 < frames ? in[(i + 1) * channels + c] : 0.0;
      out[f * channels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
    }
  }
  return out;
}

}  // namespace

struct SdlMixerBackend::Impl {
  struct Cached {
    int pitchKey;
    std::uint32_t version;
    Mix_Chunk* chunk;
  };
  // A mixer chunk being made on a worker, for the samples of `version`.
  struct Pending {
    std::uint32_t version;
    std::future<Mix_Chunk*> chunk;
  };
  // One worker makes the device copies, one after another in the order asked, instead of
  // a thread per clip competing with the frames for the processor at start-up.
  class Converter {
   public:
    ~Converter() {
      {
        std::lock_guard lock(mutex_);
        stopping_ = true;
      }
      wake_.notify_one();
      if (worker_.joinable()) worker_.join();
    }
    std::future<Mix_Chunk*> Add(std::function<Mix_Chunk*()> job) {
      std::packaged_task<Mix_Chunk*()> task(std::move(job));
      std::future<Mix_Chunk*> result = task.get_future();
      {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(task));
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
      }
      wake_.notify_one();
      return result;
    }

   private:
    void Run() {
      for (;;) {
        std::packaged_task<Mix_Chunk*()> task;
        {
          std::unique_lock lock(mutex_);
          wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
          if (jobs_.empty()) return;  // stopping, and every job done
          task = std::move(jobs_.front());
          jobs_.pop_front();
        }
        task();
      }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<Mix_Chunk*()>> jobs_;
    bool stopping_ = false;
    std::thread worker_;
  };

  bool dummy = false;
  std::unordered_map<const AudioClip*, std::vector<Cached>> chunks;
  static constexpr std::size_t CachedPerClip = 2;  // the clip as it is, and one pitch
  std::unordered_map<const AudioClip*, Pending> pending;
  std::vector<bool> owned;     // channels held by a source (a finished channel stays owned until stopped)
  std::vector<bool> draining;  // released by their source, still playing out the device's buffer
  Converter converter;         // ~Impl waits for its jobs; it then goes first

  ~Impl() {
    for (auto& [clip, p] : pending)
      if (Mix_Chunk* chunk = p.chunk.get()) mix.FreeChunk(chunk);
    mix.HaltChannel(-1);
    for (auto& [clip, list] : chunks)
      for (auto& c : list) mix.FreeChunk(c.chunk);
    mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Converting a clip to the device's format is the slow part of its first play; done
  // ahead on a worker, from a copy of the samples, so the clip may change meanwhile.
  void Prepare(const AudioClip& clip) {
    if (clip.Samples().empty() || pending.count(&clip) || chunks.count(&clip)) return;
    int deviceFrequency = 0, deviceChannels = 0;
    Uint16 deviceFormat = 0;
    if (!mix.QuerySpec(&deviceFrequency, &deviceFormat, &deviceChannels)) return;
    pending.emplace(
        &clip, Pending{clip.DataVersion(), converter.Add([samples = clip.Samples(), channels = clip.Channels(),
                                                          frequency = clip.Frequency(), deviceFormat, deviceChannels,
                                                          deviceFrequency]() mutable {
                         return ConvertForDevice(std::move(samples), channels, frequency, deviceFormat, deviceChannels,
                                                 deviceFrequency);
                       })});
    // The clip's cache entry is made now too, so its first play only moves the chunk in.
    chunks[&clip].reserve(CachedPerClip);
  }

  // The same conversion the mixer applies to a WAV it loads, into SDL's own memory (the
  // chunk owns it), so the worker never touches the game's heap counters.
  static Mix_Chunk* ConvertForDevice(std::vector<std::int16_t> samples, int channels, int frequency,
                                     Uint16 deviceFormat, int deviceChannels, int deviceFrequency) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), frequency, deviceFormat,
                          static_cast<Uint8>(deviceChannels), deviceFrequency) < 0)
      return nullptr;
    const int bytes = static_cast<int>(samples.size() * sizeof(std::int16_t));
    cvt.len = bytes;
    cvt.buf =
        static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult)));
    if (!cvt.buf) return nullptr;
    std::memcpy(cvt.buf, samples.data(), static_cast<std::size_t>(bytes));
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
      SDL_free(cvt.buf);
      return nullptr;
    }
    Mix_Chunk* chunk = mix.QuickLoadRaw(cvt.buf, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes));
    if (!chunk) {
      SDL_free(cvt.buf);
      return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples with the chunk
    return chunk;
  }

  // Takes a prepared chunk into the cache once it is needed (waits if still in the making).
  void CollectPrepared(const AudioClip& clip) {
    auto it = pending.find(&clip);
    if (it == pending.end()) return;
    Mix_Chunk* chunk = it->second.chunk.get();
    const std::uint32_t version = it->second.version;
    pending.erase(it);
    if (!chunk) return;  // made again below, which logs why
    if (version == clip.DataVersion()) chunks[&clip].push_back({100, version, chunk});
    else mix.FreeChunk(chunk);
  }

  Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch) {
    CollectPrepared(clip);
    const int key = static_cast<int>(std::lround(pitch * 100.0f));
    auto& list = chunks[&clip];
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->pitchKey != key) continue;
      if (it->version == clip.DataVersion()) return it->chunk;
      mix.FreeChunk(it->chunk);
      list.erase(it);
      break;
    }
    if (clip.Samples().empty()) return nullptr;
    std::vector<std::uint8_t> wav =
        key == 100 ? AudioClip::EncodeWav(clip.Samples(), clip.Channels(), clip.Frequency())
                   : AudioClip::EncodeWav(Resample(clip, key / 100.0f), clip.Channels(), clip.Frequency());
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    Mix_Chunk* chunk = rw ? mix.LoadWavRw(rw, 1) : nullptr;
    if (!chunk) {
      Log::Error("Audio clip " + clip.Name() + " could not be handed to the mixer: " + SDL_GetError());
      return nullptr;
    }
    list.push_back({key, clip.DataVersion(), chunk});
    return chunk;
  }

  int FreeChannel() {
    for (std::size_t i = 0; i < owned.size(); ++i) {
      if (draining[i] && mix.Playing(static_cast<int>(i)) == 0) owned[i] = draining[i] = false;
      if (!owned[i]) return static_cast<int>(i);
    }
    // Rather than grow, cut the tail of a clip whose source has already finished.
    for (std::size_t i = 0; i < owned.size(); ++i) {
      if (!draining[i]) continue;
      mix.HaltChannel(static_cast<int>(i));
      owned[i] = draining[i] = false;
      return static_cast<int>(i);
    }
    const int before = static_cast<int>(owned.size());
    const int after = mix.AllocateChannels(before * 2);
    owned.resize(static_cast<std::size_t>(after), false);
    draining.resize(static_cast<std::size_t>(after), false);
    return after > before ? before : -1;
  }
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open() {
  if (std::string why; !LoadMixer(why)) {
    Log::Warning("No sound: " + why + "; the game stays silent");
    return nullptr;
  }
  bool dummy = false;
  RouteAlsaMessagesToLog();  // a failed ALSA open says so once below, not in eight lines of its own
  if (!OpenDevice()) {
    const std::string reason = SDL_GetError();
    // No sound card: SDL's dummy driver consumes the mix silently, with the same timing.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!OpenDevice()) {
      Log::Warning("No audio device could be opened (" + reason + "), not even SDL's dummy driver (" + SDL_GetError() +
                   "); the game stays silent");
      return nullptr;
    }
    Log::Warning("No audio device could be opened (" + reason + "); sound goes to SDL's dummy driver");
    dummy = true;
  }
  auto impl = std::make_unique<Impl>();  // from here on the device is closed by Impl
  impl->dummy = dummy;
  impl->owned.assign(static_cast<std::size_t>(mix.AllocateChannels(InitialChannels)), false);
  impl->draining.assign(impl->owned.size(), false);
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(std::move(impl)));
}

SdlMixerBackend::SdlMixerBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlMixerBackend::~SdlMixerBackend() = default;

const char* SdlMixerBackend::Name() const { return impl_->dummy ? "sdl_mixer (dummy)" : "sdl_mixer"; }

int SdlMixerBackend::StartVoice(const AudioClip& clip, float pitch, bool loop, float gain) {
  Mix_Chunk* chunk = impl_->ChunkFor(clip, pitch);
  if (!chunk) return -1;
  const int channel = impl_->FreeChannel();
  if (channel < 0) return -1;
  mix.Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
  if (mix.PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) {
    Log::Error("Audio clip " + clip.Name() + " could not be started: " + SDL_GetError());
    return -1;
  }
  impl_->owned[static_cast<std::size_t>(channel)] = true;
  return channel;
}

void SdlMixerBackend::SetVoiceGain(int voice, float gain) {
  if (voice >= 0) mix.Volume(voice, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

void SdlMixerBackend::PauseVoice(int voice) {
  if (voice >= 0) mix.Pause(voice);
}

void SdlMixerBackend::ResumeVoice(int voice) {
  if (voice >= 0) mix.Resume(voice);
}

void SdlMixerBackend::StopVoice(int voice) {
  if (voice < 0 || static_cast<std::size_t>(voice) >= impl_->owned.size()) return;
  mix.HaltChannel(voice);
  impl_->owned[static_cast<std::size_t>(voice)] = false;
  impl_->draining[static_cast<std::size_t>(voice)] = false;
}

void SdlMixerBackend::ReleaseVoice(int voice) {
  if (voice < 0 || static_cast<std::size_t>(voice) >= impl_->owned.size()) return;
  // Halting now would cut off the last buffer of the clip; the channel is reused once
  // the mixer has played it out.
  impl_->draining[static_cast<std::size_t>(voice)] = true;
}

void SdlMixerBackend::PrepareClip(const AudioClip& clip) { impl_->Prepare(clip); }

void SdlMixerBackend::ReleaseClip(const AudioClip& clip) {
  impl_->CollectPrepared(clip);
  auto it = impl_->chunks.find(&clip);
  if (it == impl_->chunks.end()) return;
  // Mix_FreeChunk halts any channel still playing the chunk.
  for (auto& c : it->second) mix.FreeChunk(c.chunk);
  impl_->chunks.erase(it);
}

}  // namespace engine
