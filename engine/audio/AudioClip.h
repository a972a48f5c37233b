#pragma once
// AudioClip: a sound loaded from a WAV file and kept in memory as 16-bit PCM.
// Clips are owned by the AudioSystem of the running engine; everything else holds
// plain pointers, which stay valid for the engine's lifetime (a clip is never freed,
// only its sample data can be unloaded and is read again on the next play).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// A clip named `name` whose samples come from `path` (read by LoadAudioData).
  AudioClip(std::string name, std::string path);

  /// The clip's resource name (the file name without ".wav").
  const std::string& Name() const { return name_; }
  /// The file the samples come from (empty for clips made in code).
  const std::string& Path() const { return path_; }
  /// 1 (mono) or 2 (stereo).
  int Channels() const { return channels_; }
  /// Sample frames per second.
  int Frequency() const { return frequency_; }
  /// Sample frames (one per channel group); kept while the data is unloaded.
  std::size_t Frames() const { return frames_; }
  /// Length in seconds at pitch 1.
  float Length() const { return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.0f; }
  /// Interleaved samples; empty while unloaded.
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  /// Are the samples in memory.
  bool IsLoaded() const { return loaded_; }

  /// Reads the file. Returns false, with `error` saying what is wrong, for a missing or
  /// broken file (the clip then keeps no samples).
  bool LoadAudioData(std::string& error);
  /// Frees the samples (the length stays known); the next play reads the file again.
  void UnloadAudioData();
  /// Fills the clip from samples made in code (tests, tools).
  void SetSamples(std::vector<std::int16_t> samples, int channels, int frequency);

  /// Parses a RIFF WAV image (PCM 8 or 16 bit, mono or stereo) into 16-bit samples.
  /// Returns false with a reason in `error`.
  static bool DecodeWav(const std::uint8_t* data, std::size_t size, std::vector<std::int16_t>& samples, int& channels,
                        int& frequency, std::string& error);
  /// Builds a 16-bit PCM WAV image of `samples` (the form the SDL mixer loads).
  static std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int channels, int frequency);

  /// Backend bookkeeping: bumped whenever the samples change, so cached device copies
  /// know they are stale.
  std::uint32_t DataVersion() const { return dataVersion_; }

 private:
  std::string name_;
  std::string path_;
  std::vector<std::int16_t> samples_;
  std::size_t frames_ = 0;
  int channels_ = 1;
  int frequency_ = 0;
  bool loaded_ = false;
  std::uint32_t dataVersion_ = 0;
};

}  // namespace engine
