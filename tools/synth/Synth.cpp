/*
 * Renders tones and filtered noise into a float sample buffer, processes the result and writes it
 * out as 16-bit PCM. Tones and noise both reach the samples through Mix, which adds to what is
 * there and decides whether an index outside the buffer wraps or is dropped; the drums are built
 * from those two sources. Echo, Normalize, FadeOutTail and RotateToZeroCrossing rework the whole
 * buffer in place, so they belong after all mixing. Noise comes from a generator state kept in
 * each buffer, so the order of noise calls affects the samples.
 */
#include "tools/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace synth {

namespace {
constexpr double Pi = 3.14159265358979323846;

double EnvelopeAt(const Envelope& e, double t, double hold) {
  if (t < 0.0) return 0.0;
  double level;
  if (t < e.attack) {
    level = t / e.attack;
  } else if (t < e.attack + e.decay) {
    // Falls in a straight line from 1 to the sustain level: with sustain 0.7, halfway through the
    // decay gives 0.85.
    level = 1.0 - (1.0 - e.sustain) * ((t - e.attack) / e.decay);
  } else {
    level = e.sustain;
  }
  // A hold can end during the attack or decay, so the release starts from the level reached then:
  // a 0.02 s hold with a 0.08 s attack releases from 0.25. The nested call passes a later hold, so
  // it skips this branch and recurses only once.
  if (t >= hold) {
    // Release from wherever the hold ended.
    double held = EnvelopeAt(e, hold - 1e-9, hold + 1.0);
    // The minimum avoids dividing by a zero release. The squared curve drops fast at first:
    // halfway through, a quarter of the held level is left.
    double r = (t - hold) / std::max(e.release, 1e-6);
    level = r >= 1.0 ? 0.0 : held * (1.0 - r) * (1.0 - r);
  }
  return level;
}

// `phase` is in radians and sets the position in the wave; `hz` serves only to limit the partials.
double WaveAt(Wave wave, int harmonics, double phase, double hz) {
  switch (wave) {
    case Wave::Sine: return std::sin(phase);
    case Wave::Triangle: {
      double p = std::fmod(phase / (2.0 * Pi), 1.0);
      // Goes from 1 at p = 0 to -1 at p = 0.5 and back. It starts at its peak, so the envelope's
      // attack is what prevents a click.
      return 4.0 * std::fabs(p - 0.5) - 1.0;
    }
    case Wave::Square:
    case Wave::Saw: {
      // Additive, so the bright waves stay soft and free of aliasing.
      double sum = 0.0;
      int n = 0;
      for (int k = 1; n < harmonics; ++k) {
        // A square has odd partials only. n counts the partials added, so four harmonics mean 1,
        // 3, 5, 7 for a square and 1 to 4 for a saw.
        if (wave == Wave::Square && k % 2 == 0) continue;
        // The limit is 9922.5 Hz, under half the sample rate. A 3000 Hz saw keeps partials 1 to 3
        // and stops before 12000 Hz, which would fold back as a false tone.
        if (hz * k > SampleRate * 0.45) break;
        sum += std::sin(phase * k) / k;
        ++n;
      }
      return sum * (wave == Wave::Square ? 1.1 : 0.6);
    }
  }
  return 0.0;
}
}  // namespace

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Buffer::Buffer(double seconds, bool loop)
    : samples_(static_cast<std::size_t>(std::llround(seconds * SampleRate)), 0.0f), loop_(loop) {}

void Buffer::Mix(long long index, float value) {
  const long long n = static_cast<long long>(samples_.size());
  if (loop_) {
    // In C++ the remainder keeps the sign of the index, hence the correction: with n = 100, -3
    // becomes 97. A loop buffer must therefore hold at least one sample.
    index %= n;
    if (index < 0) index += n;
  } else if (index < 0 || index >= n) {
    return;
  }
  samples_[static_cast<std::size_t>(index)] += value;
}

// A xorshift step. The state must not become zero, as it would stay zero; each new buffer starts
// from the same constant and so repeats the same noise sequence.
float Buffer::NextNoise() {
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  return static_cast<float>(noiseState_ / 4294967295.0 * 2.0 - 1.0);
}

void Buffer::Add(const Tone& tone) {
  const double total = tone.duration + tone.env.release;
  const long long first = std::llround(tone.start * SampleRate);
  const long long count = std::llround(total * SampleRate);
  double phase = 0.0;
  for (long long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    double hz = tone.hz;
    if (tone.endHz > 0.0) {
      // The glide covers the hold, and the clamp keeps the end pitch through the release. Halfway
      // from 140 to 45 Hz it is at about 79 Hz, the geometric mean.
      double k = std::min(t / tone.duration, 1.0);
      hz = tone.hz * std::pow(tone.endHz / tone.hz, k);
    }
    if (tone.vibratoDepth > 0.0) {
      // The vibrato eases in so short notes stay clean.
      double depth = tone.vibratoDepth * std::min(t / 0.15, 1.0);
      hz *= std::pow(2.0, depth * std::sin(2.0 * Pi * tone.vibratoHz * t) / 12.0);
    }
    // Phase is accumulated step by step, so a changing pitch bends the wave without a jump, which
    // computing it from hz * t would cause.
    phase += 2.0 * Pi * hz / SampleRate;
    const double v = WaveAt(tone.wave, tone.harmonics, phase, hz) * EnvelopeAt(tone.env, t, tone.duration) * tone.amp;
    Mix(first + i, static_cast<float>(v));
  }
}

// Here `duration` is the whole length, with no release after it, and `attack` is a divisor that
// must be above zero.
void Buffer::AddNoise(double start, double duration, double amp, double lowHz, double highHz, double decayPerSecond,
                      double attack) {
  const long long first = std::llround(start * SampleRate);
  const long long count = std::llround(duration * SampleRate);
  // One-pole low-pass then high-pass: a cheap band that keeps hiss soft.
  const double aLow = 1.0 - std::exp(-2.0 * Pi * highHz / SampleRate);
  const double aHigh = 1.0 - std::exp(-2.0 * Pi * lowHz / SampleRate);
  double low = 0.0;
  double slow = 0.0;
  for (long long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    low += aLow * (NextNoise() - low);
    // `slow` follows the lower frequencies of the low-passed signal; subtracting it leaves the
    // band between the two cutoffs.
    slow += aHigh * (low - slow);
    double band = low - slow;
    double env = std::exp(-decayPerSecond * t) * std::min(t / attack, 1.0);
    // The last 5 ms always close to silence.
    double tail = (duration - t) / 0.005;
    if (tail < 1.0) env *= std::max(tail, 0.0);
    Mix(first + i, static_cast<float>(band * env * amp));
  }
}

void Buffer::AddKick(double start, double amp) {
  Tone t;
  t.start = start;
  t.duration = 0.16;
  t.hz = 140.0;
  t.endHz = 45.0;
  t.amp = amp;
  t.env = {0.002, 0.12, 0.2, 0.06};
  Add(t);
}

// Noise gives the rattle and a short falling sine the drum's body.
void Buffer::AddSnare(double start, double amp) {
  AddNoise(start, 0.16, amp * 1.6, 900.0, 7000.0, 24.0);
  Tone body;
  body.start = start;
  body.duration = 0.05;
  body.hz = 200.0;
  body.endHz = 160.0;
  body.amp = amp * 0.5;
  body.env = {0.001, 0.04, 0.3, 0.04};
  Add(body);
}

void Buffer::AddHat(double start, double amp) { AddNoise(start, 0.045, amp * 1.4, 5000.0, 10000.0, 80.0); }

void Buffer::Echo(double delaySeconds, double feedback, double wet) {
  const long long n = static_cast<long long>(samples_.size());
  const long long d = std::llround(delaySeconds * SampleRate);
  // A delay that rounds to nothing or reaches the buffer's length leaves the samples unchanged.
  if (d <= 0 || d >= n) return;
  const std::vector<float> dry = samples_;
  std::vector<float> echo(samples_.size(), 0.0f);
  const double a = 1.0 - std::exp(-2.0 * Pi * 2500.0 / SampleRate);  // repeats lose their top
  double lp = 0.0;
  // A loop's echo depends on its own end: a second pass settles it (the repeats have
  // died away long before a whole loop).
  const int passes = loop_ ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (long long i = 0; i < n; ++i) {
      long long j = i - d;
      if (j < 0) {
        if (!loop_) continue;
        j += n;
      }
      // Reading the earlier echo as well as the dry signal creates the repeats: with feedback 0.3
      // they come at 0.3, 0.09 and so on, before the low-pass.
      const double v = feedback * (dry[static_cast<std::size_t>(j)] + echo[static_cast<std::size_t>(j)]);
      lp += a * (v - lp);
      echo[static_cast<std::size_t>(i)] = static_cast<float>(lp);
    }
  }
  for (long long i = 0; i < n; ++i)
    samples_[static_cast<std::size_t>(i)] =
        dry[static_cast<std::size_t>(i)] + static_cast<float>(wet) * echo[static_cast<std::size_t>(i)];
}

void Buffer::Normalize(double peak) {
  float max = 0.0f;
  for (float s : samples_) max = std::max(max, std::fabs(s));
  // A silent buffer has no peak to scale from; returning avoids a division by zero.
  if (max <= 0.0f) return;
  const float k = static_cast<float>(peak / max);
  for (float& s : samples_) s *= k;
}

void Buffer::FadeOutTail(double seconds) {
  const std::size_t n = std::min(samples_.size(), static_cast<std::size_t>(seconds * SampleRate));
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t index = samples_.size() - 1 - i;
    // i counts back from the end, so the very last sample is multiplied by exactly 0.
    samples_[index] *= static_cast<float>(i) / static_cast<float>(n);
  }
}

void Buffer::RotateToZeroCrossing() {
  const std::size_t n = samples_.size();
  const std::size_t window = SampleRate / 500;  // 2 ms either side
  std::size_t best = 0;
  float bestValue = 2.0f;
  for (std::size_t k = 0; k < 2 * window; ++k) {
    // Adding n before the remainder keeps the unsigned index from going below zero; this needs at
    // least `window` (44) samples.
    const std::size_t i = (n - window + k) % n;
    const std::size_t prev = (i + n - 1) % n;
    // A sign change between the previous sample and this one is a true crossing.
    const bool crossing = (samples_[prev] <= 0.0f) != (samples_[i] <= 0.0f);
    // The penalty of 1 ranks a true crossing ahead of a merely quiet sample. It relies on samples
    // staying below 1, as after Normalize(0.7); with no crossing in range, the quietest sample
    // wins.
    const float v = std::fabs(samples_[i]) + (crossing ? 0.0f : 1.0f);
    if (v < bestValue) {
      bestValue = v;
      best = i;
    }
  }
  std::rotate(samples_.begin(), samples_.begin() + static_cast<long>(best), samples_.end());
}

bool WriteWav(const std::string& path, const Buffer& buffer) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // Writes the bytes one by one, lowest first, so the file is little-endian on whatever machine
  // runs this.
  auto u32 = [&](std::uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](std::uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(buffer.Size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
  // samples.
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(SampleRate);
  u32(SampleRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  for (float s : buffer.Samples()) {
    // Clamping stops loud samples from wrapping round in 16 bits; 1.0 becomes 32767 and -1.0
    // becomes -32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  // The error flag is read before fclose ends the stream's life. fclose stands first in the
  // return, so the file is closed even after a failed write.
  const bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok;
}

}  // namespace synth
