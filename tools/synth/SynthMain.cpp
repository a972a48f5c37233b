// zp_synth OUTPUT_DIR: writes every sound effect and music clip of the game as a WAV
// file into OUTPUT_DIR, then the file "clips.stamp" listing them (the build's marker).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/synth/Clips.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zp_synth OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "zp_synth: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  std::vector<synth::Clip> clips;
  synth::AddEffects(clips);
  synth::AddMusic(clips);

  std::ofstream stamp(dir / "clips.stamp", std::ios::trunc);
  std::size_t bytes = 0;
  for (const synth::Clip& clip : clips) {
    const std::string path = (dir / (clip.name + ".wav")).string();
    if (!synth::WriteWav(path, clip.buffer)) {
      std::fprintf(stderr, "zp_synth: cannot write %s\n", path.c_str());
      return 1;
    }
    bytes += 44 + clip.buffer.Size() * 2;
    stamp << clip.name << ' ' << clip.buffer.Size() << '\n';
  }
  if (!stamp) {
    std::fprintf(stderr, "zp_synth: cannot write the stamp file in %s\n", dir.c_str());
    return 1;
  }
  std::printf("zp_synth: %zu clips, %zu bytes in %s\n", clips.size(), bytes, dir.c_str());
  return 0;
}
