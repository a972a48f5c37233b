// WAV decoding, clip lookup by name, and the synthesised clip set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "tests/support/TestSupport.h"

namespace {

// Reads the raw bytes of a file. A file that cannot be opened gives an empty vector, which the
// decoder then rejects as not being a WAVE file.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The six values are three stereo frames, interleaved, and include both ends of the 16-bit range,
// so a scaling or sign mistake would show.
TEST(WavDecode, RoundTripsSixteenBitAndWidensEightBit) {
  const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768, 7};
  std::vector<std::uint8_t> wav = engine::AudioClip::EncodeWav(samples, 2, 22050);
  std::vector<std::int16_t> out;
  int channels = 0, frequency = 0;
  std::string error;
  ASSERT_TRUE(engine::AudioClip::DecodeWav(wav.data(), wav.size(), out, channels, frequency, error)) << error;
  EXPECT_EQ(out, samples);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(frequency, 22050);

  // 8-bit: patch the header of a 16-bit image and give it unsigned bytes.
  std::vector<std::uint8_t> eight = engine::AudioClip::EncodeWav({}, 1, 8000);
  // The header takes 44 bytes, with the sample depth at offset 34 and the data size at offset 40,
  // low byte first. Writing one byte is enough here, because the encoder was given no samples and
  // the upper bytes of the size are zero.
  eight[34] = 8;                             // bits per sample
  eight.insert(eight.end(), {128, 255, 0});  // silence, top, bottom
  eight[40] = 3;                             // data size
  ASSERT_TRUE(engine::AudioClip::DecodeWav(eight.data(), eight.size(), out, channels, frequency, error)) << error;
  // Eight-bit samples are unsigned with silence at 128, so each becomes (value - 128) * 256: 128
  // gives 0, 255 gives 32512 and 0 gives -32768. The vector still held the six earlier samples, so
  // decoding must replace its content, not append to it.
  EXPECT_EQ(out, (std::vector<std::int16_t>{0, 127 << 8, -128 << 8}));
}

// Most cases change a single header field of a good file, so that only the named reason can apply.
// The later part holds files that are unusual but must still decode.
TEST(WavDecode, BrokenFilesAreRejectedWithAReason) {
  const std::vector<std::uint8_t> good = engine::AudioClip::EncodeWav({1, 2, 3, 4}, 1, 22050);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<std::uint8_t> noRiff = good;
  noRiff[0] = 'X';
  std::vector<std::uint8_t> float32 = good;
  float32[20] = 3;  // IEEE float format
  std::vector<std::uint8_t> sixChannels = good;
  // Offset 22 holds the number of channels.
  sixChannels[22] = 6;
  std::vector<std::uint8_t> noData(good.begin(), good.begin() + 36);
  // 20 bytes: a chunk claiming 0xFFFFFFF8 bytes, whose padded size wraps a 32-bit offset.
  const std::vector<std::uint8_t> hugeChunk = {'R', 'I', 'F', 'F', 12,  0,   0,    0,    'W',  'A',
                                               'V', 'E', 'J', 'U', 'N', 'K', 0xF8, 0xFF, 0xFF, 0xFF};
  // This size is odd, so adding the pad byte gives 0x100000000, which is zero in 32 bits. In the
  // case above, 8 + 0xFFFFFFF8 wraps in the same way, and a 32-bit offset would come back to the
  // same chunk again and again.
  std::vector<std::uint8_t> hugeAfterFormat(good.begin(), good.begin() + 36);
  hugeAfterFormat.insert(hugeAfterFormat.end(), {'L', 'I', 'S', 'T', 0xFF, 0xFF, 0xFF, 0xFF, 0});
  const Case cases[] = {
      {"empty", {}, "not a RIFF WAVE file"},
      {"no RIFF tag", noRiff, "not a RIFF WAVE file"},
      {"float samples", float32, "only 8- and 16-bit PCM"},
      {"six channels", sixChannels, "unsupported layout"},
      {"no data chunk", noData, "no data chunk"},
      {"huge chunk", hugeChunk, "no format chunk (a chunk runs past the end of the file)"},
      {"huge chunk after the format", hugeAfterFormat, "no data chunk (a chunk runs past"},
  };
  for (const Case& c : cases) {
    std::vector<std::int16_t> out;
    int channels = 0, frequency = 0;
    std::string error;
    EXPECT_FALSE(engine::AudioClip::DecodeWav(c.bytes.data(), c.bytes.size(), out, channels, frequency, error))
        << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }

  // A data chunk that claims more than the file holds is cut to what is there.
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 2);
  std::vector<std::int16_t> out;
  int channels = 0, frequency = 0;
  std::string error;
  ASSERT_TRUE(engine::AudioClip::DecodeWav(truncated.data(), truncated.size(), out, channels, frequency, error));
  EXPECT_EQ(out.size(), 3u);

  // An odd-sized chunk is followed by a pad byte before the next chunk.
  std::vector<std::uint8_t> padded(good.begin(), good.begin() + 12);
  // The extra chunk goes between the 12-byte RIFF header and the format chunk. Its size says 3 but
  // it takes up 4 bytes; a reader that forgot the pad byte would look for the next chunk name one
  // byte too early.
  padded.insert(padded.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
  padded.insert(padded.end(), good.begin() + 12, good.end());
  ASSERT_TRUE(engine::AudioClip::DecodeWav(padded.data(), padded.size(), out, channels, frequency, error)) << error;
  EXPECT_EQ(out, (std::vector<std::int16_t>{1, 2, 3, 4}));
}

// Five names, five messages: one for each name that is empty, absolute, climbs out with dots or
// uses a backslash. A plain name that is merely not found is reported the first time only.
TEST(ClipLookup, NamesThatLeaveTheClipFoldersOrDoNotExistFailOnce) {
  engine::Engine engine;
  testsupport::LogCapture log;
  engine::AudioSystem& system = engine::AudioSystem::Get();
  for (const char* name : {"", "/etc/passwd", "../audio/coin", "sub/../../coin", "a\\b"}) {
    EXPECT_EQ(system.LoadClip(name), nullptr) << name;
  }
  EXPECT_EQ(log.Count("is not a plain resource name"), 5);

  EXPECT_EQ(system.LoadClip("no_such_clip"), nullptr);
  EXPECT_EQ(system.LoadClip("no_such_clip"), nullptr);
  EXPECT_EQ(log.Count("\"no_such_clip\" was not found"), 1);
}

TEST(ClipLookup, ABrokenFileIsReportedByNameAndUnloadedDataIsReadAgain) {
  testsupport::TempDir dir;
  // Has the right tags but ends in the middle of the first chunk header, so decoding fails after
  // the file has been found. The unnamed stream closes at the end of the statement, which puts the
  // bytes on disk before the clip is loaded.
  std::ofstream(dir.File("broken.wav"), std::ios::binary) << "RIFF....WAVEjunk";
  // 441 samples at 44100 Hz last 0.01 s.
  const std::vector<std::uint8_t> wav = engine::AudioClip::EncodeWav(std::vector<std::int16_t>(441, 0), 1, 44100);
  std::ofstream(dir.File("tick.wav"), std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  // Set before the engine is created, so that the clips are looked up in the temporary folder.
  setenv("ZP_AUDIO_DIR", dir.Path().c_str(), 1);
  engine::Engine engine;
  testsupport::LogCapture log;
  engine::AudioSystem& system = engine::AudioSystem::Get();

  EXPECT_EQ(system.LoadClip("broken"), nullptr);
  EXPECT_TRUE(log.Contains("\"broken\" cannot be read"));
  EXPECT_TRUE(log.Contains("broken.wav"));

  engine::AudioClip* tick = system.LoadClip("tick");
  ASSERT_NE(tick, nullptr);
  EXPECT_FLOAT_EQ(tick->Length(), 0.01f);
  // Unloading drops the samples but keeps the clip object, so the pointer stays usable and the
  // data can be read back from the file.
  system.UnloadClip(*tick);
  EXPECT_FALSE(tick->IsLoaded());
  EXPECT_FLOAT_EQ(tick->Length(), 0.01f);  // the length is still known
  std::string error;
  EXPECT_TRUE(tick->LoadAudioData(error));
  EXPECT_EQ(tick->Samples().size(), 441u);
  // The variable belongs to the whole process, so it is removed again for the tests that follow.
  unsetenv("ZP_AUDIO_DIR");
}

// The clips written by the synthesis tool at build time.
class SynthesisedClips : public ::testing::Test {
 protected:
  // Takes the first clip folder that has a stamp file and reads its pairs of clip name and frame
  // count. If no folder has one, the fatal check ends the set-up and the test body does not run.
  void SetUp() override {
    for (const std::string& d : engine::AudioSystem::ClipDirectories()) {
      std::ifstream stamp(d + "/clips.stamp");
      if (!stamp) continue;
      dir = d;
      std::string name;
      std::size_t frames = 0;
      while (stamp >> name >> frames) listed[name] = frames;
      break;
    }
    ASSERT_FALSE(dir.empty()) << "no synthesised clips found; build zp_audio_clips";
  }
  std::string dir;
  // Clip name without the extension, mapped to its length in frames.
  std::map<std::string, std::size_t> listed;
};

TEST_F(SynthesisedClips, EveryFileIsAMono16BitWavOfItsListedLengthEndingInSilence) {
  ASSERT_GE(listed.size(), 30u);
  for (const auto& [name, frames] : listed) {
    const std::vector<std::uint8_t> bytes = ReadFile(dir + "/" + name + ".wav");
    std::vector<std::int16_t> samples;
    int channels = 0, frequency = 0;
    std::string error;
    ASSERT_TRUE(engine::AudioClip::DecodeWav(bytes.data(), bytes.size(), samples, channels, frequency, error))
        << name << ": " << error;
    EXPECT_EQ(channels, 1) << name;
    EXPECT_EQ(frequency, 22050) << name;
    // The decoder also accepts 8-bit files and widens them, so the depth has to be read from the
    // header itself.
    EXPECT_EQ(bytes[34], 16) << name;
    EXPECT_EQ(samples.size(), frames) << name;
    // Every clip ends near zero: one-shots fade to silence, loops start and end on a
    // zero crossing so the wrap does not click.
    EXPECT_LT(std::abs(samples.back()), 600) << name;
    EXPECT_LT(std::abs(samples.front()), 600) << name;
    int peak = 0;
    // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << name << " is almost silent";
    EXPECT_LT(peak, 32000) << name << " clips";
  }
}

// With four beats to a bar, 8 bars at 120 BPM are 32 beats of 0.5 s, 16 s; at 150 BPM a beat is
// 0.4 s, which gives 12.8 s for 8 bars and 3.2 s for 2.
TEST_F(SynthesisedClips, MusicIsWholeBarsAndEffectsAreShort) {
  struct Expect {
    const char* name;
    double seconds;
  };
  // 8 bars at 120 BPM, 8 bars at 150 BPM, 2 bars at 150 BPM.
  for (const Expect& e :
       {Expect{"music_garage", 16.0}, Expect{"music_ingame", 12.8}, Expect{"music_ingame_intro", 3.2}}) {
    // Checked first, because the index operator in the next line would quietly add a missing name
    // with length zero.
    ASSERT_TRUE(listed.count(e.name)) << e.name;
    // Rounded, since 12.8 has no exact binary form and a product just under 282240 would otherwise
    // be cut to one frame less.
    EXPECT_EQ(listed[e.name], static_cast<std::size_t>(std::lround(e.seconds * 22050))) << e.name;
  }
  for (const auto& [name, frames] : listed) {
    // True when the name begins with "music_"; the limit of two seconds, 44100 frames, is for
    // everything else.
    if (name.rfind("music_", 0) == 0) continue;
    EXPECT_LT(frames, 22050u * 2) << name << " is long for an effect";
  }
}

// Each variant is compared with the first one only: equal in length, different in content. Missing
// files would read as empty and equal, so they fail the second check.
TEST_F(SynthesisedClips, PelletVariantsDifferSlightly) {
  std::vector<std::vector<std::uint8_t>> pellets;
  for (int i = 1; i <= 4; ++i) pellets.push_back(ReadFile(dir + "/pellet_" + std::to_string(i) + ".wav"));
  for (std::size_t i = 1; i < pellets.size(); ++i) {
    EXPECT_EQ(pellets[i].size(), pellets[0].size());
    EXPECT_NE(pellets[i], pellets[0]) << "pellet_" << i + 1;
  }
}

}  // namespace
