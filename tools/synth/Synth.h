#pragma once
// Small offline synthesiser for the game's sound effects and music: oscillators,
// envelopes, noise, drums, and a mono 16-bit WAV writer. Everything is deterministic:
// the same build writes the same bytes every time.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int SampleRate = 22050;

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);

enum class Wave { Sine, Triangle, Square, Saw };

/// Attack / decay / sustain level / release, in seconds (sustain is a level 0..1).
struct Envelope {
  double attack = 0.005;
  double decay = 0.05;
  double sustain = 0.7;
  double release = 0.05;
};

/// One tone: `duration` is the held time; the release follows after it.
struct Tone {
  double start = 0.0;
  double duration = 0.1;
  double hz = 440.0;
  double endHz = 0.0;  ///< when > 0 the pitch glides exponentially to this by the end of the hold
  Wave wave = Wave::Sine;
  int harmonics = 6;  ///< partials for square and saw (kept well below Nyquist)
  double amp = 0.5;
  Envelope env;
  double vibratoHz = 0.0;
  double vibratoDepth = 0.0;  ///< in semitones
};

/// A mono sample buffer. Loop buffers mix circularly: anything that runs past the end
/// continues at the start, so the loop point is seamless by construction.
class Buffer {
 public:
  explicit Buffer(double seconds, bool loop = false);
  std::size_t Size() const { return samples_.size(); }
  std::vector<float>& Samples() { return samples_; }
  const std::vector<float>& Samples() const { return samples_; }

  void Add(const Tone& tone);
  /// White noise through a one-pole band (lowHz..highHz), with an exponential decay.
  void AddNoise(double start, double duration, double amp, double lowHz, double highHz, double decayPerSecond,
                double attack = 0.001);
  void AddKick(double start, double amp);
  void AddSnare(double start, double amp);
  void AddHat(double start, double amp);
  /// A soft, darkened echo: `feedback` per repeat, mixed in at `wet`. On a loop the
  /// repeats wrap around, so the echo of the last bar sounds over the first.
  void Echo(double delaySeconds, double feedback, double wet);
  /// Scales so the loudest sample has magnitude `peak`.
  void Normalize(double peak);
  /// Ramps the last `seconds` down to silence (one-shot clips end on exact zero).
  void FadeOutTail(double seconds);
  /// Rotates a loop so that it starts on the zero crossing nearest to its start (within
  /// a couple of milliseconds), keeping the length and the seamless wrap.
  void RotateToZeroCrossing();

 private:
  void Mix(long long index, float value);
  std::vector<float> samples_;
  bool loop_;
  std::uint32_t noiseState_ = 0x9E3779B9u;
  float NextNoise();
};

/// Writes `buffer` as a mono 16-bit PCM WAV file. Returns false on an I/O error.
bool WriteWav(const std::string& path, const Buffer& buffer);

}  // namespace synth
