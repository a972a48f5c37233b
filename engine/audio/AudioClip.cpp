/*
 * Moves 16-bit sample data between WAV bytes and a clip. Loading reads the file whole, has
 * DecodeWav parse it into local variables and hands the result to SetSamples, so a failed load
 * leaves the clip as it was. SetSamples and UnloadAudioData both raise the data version, which
 * marks earlier copies of the samples as stale. EncodeWav goes the other way and touches no clip.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>

namespace engine {

namespace {
// WAV numbers are little-endian; building them byte by byte works on any host order and at
// unaligned offsets. Bytes 44 AC 00 00 in hex give 44100.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
}  // namespace

AudioClip::AudioClip(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

bool AudioClip::LoadAudioData(std::string& error) {
  if (loaded_) return true;
  // Opening at the end lets tellg report the file size; the seek back to 0 must come before the
  // read.
  std::ifstream in(path_, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open " + path_;
    return false;
  }
  // One read of the whole file: byte by byte, the start-up's sounds took milliseconds.
  const std::streamoff size = in.tellg();
  std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
  in.seekg(0);
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read " + path_;
    return false;
  }
  std::vector<std::int16_t> samples;
  int channels = 0;
  int frequency = 0;
  if (!DecodeWav(bytes.data(), bytes.size(), samples, channels, frequency, error)) {
    error = path_ + ": " + error;
    return false;
  }
  SetSamples(std::move(samples), channels, frequency);
  return true;
}

void AudioClip::UnloadAudioData() {
  if (!loaded_ || path_.empty()) return;  // clips made in code have nothing to reload from
  samples_.clear();
  samples_.shrink_to_fit();
  loaded_ = false;
  ++dataVersion_;
}

void AudioClip::SetSamples(std::vector<std::int16_t> samples, int channels, int frequency) {
  samples_ = std::move(samples);
  // At least one channel, so the division below is never by zero. A trailing part frame is not
  // counted: 5 samples in 2 channels make 2 frames.
  channels_ = channels < 1 ? 1 : channels;
  frequency_ = frequency;
  frames_ = samples_.size() / static_cast<std::size_t>(channels_);
  loaded_ = true;
  ++dataVersion_;
}

bool AudioClip::DecodeWav(const std::uint8_t* data, std::size_t size, std::vector<std::int16_t>& samples,
                          int& channels, int& frequency, std::string& error) {
  // The size test comes first so that the compares stay within the 12 header bytes.
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  int bits = 0;
  int format = 0;
  bool haveFormat = false;
  bool truncated = false;
  // The walk is done in 64-bit sizes: a chunk claiming nearly 4 GiB must end the walk,
  // not wrap the offset back onto itself.
  std::uint64_t at = 12;
  while (at + 8 <= size) {
    const std::uint64_t chunkSize = U32(data + at + 4);
    const std::uint8_t* body = data + at + 8;
    const std::uint64_t available = size - (at + 8);
    if (std::memcmp(data + at, "fmt ", 4) == 0) {
      // Sixteen bytes are needed because the last field read, the bit depth, sits at offsets 14
      // and 15.
      if (chunkSize < 16 || available < 16) {
        error = "the format chunk is truncated";
        return false;
      }
      format = U16(body);
      channels = U16(body + 2);
      frequency = static_cast<int>(U32(body + 4));
      bits = U16(body + 14);
      haveFormat = true;
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      // The samples cannot be read without the width and channel count, so the format must come
      // first. The first data chunk ends the walk either way.
      if (!haveFormat) {
        error = "the data chunk comes before the format chunk";
        return false;
      }
      if (format != 1 || (bits != 8 && bits != 16)) {
        error = "only 8- and 16-bit PCM is supported (format " + std::to_string(format) + ", " + std::to_string(bits) +
                " bits)";
        return false;
      }
      if (channels < 1 || channels > 2 || frequency < 1000 || frequency > 192000) {
        error =
            "unsupported layout (" + std::to_string(channels) + " channels at " + std::to_string(frequency) + " Hz)";
        return false;
      }
      // A data chunk that claims more than the file holds is cut to what is there.
      const std::size_t bytes = static_cast<std::size_t>(chunkSize < available ? chunkSize : available);
      samples.clear();
      if (bits == 16) {
        samples.resize(bytes / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(U16(body + 2 * i));
      } else {
        samples.resize(bytes);
        // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (std::size_t i = 0; i < bytes; ++i) samples[i] = static_cast<std::int16_t>((body[i] - 128) << 8);
      }
      // Cuts a part frame at the end: 11 bytes of 16-bit stereo give 5 samples above, then 4 here.
      samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
      return true;
    }
    // Chunks are padded to an even size; one that runs past the end closes the walk.
    const std::uint64_t padded = chunkSize + (chunkSize & 1u);
    if (padded > available) {
      truncated = true;
      break;
    }
    // Skips the 8-byte chunk header and the padded body: a 5-byte chunk at 12 counts as 6, so the
    // next starts at 26.
    at += 8 + padded;
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  if (truncated) error += " (a chunk runs past the end of the file)";
  return false;
}

std::vector<std::uint8_t> AudioClip::EncodeWav(const std::vector<std::int16_t>& samples, int channels, int frequency) {
  std::vector<std::uint8_t> out;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(channels));
  Put32(out, static_cast<std::uint32_t>(frequency));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  Put32(out, static_cast<std::uint32_t>(frequency * channels * 2));
  Put16(out, static_cast<std::uint16_t>(channels * 2));
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace engine
