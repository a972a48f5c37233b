#pragma once
// Shared pieces of the fuzz targets: a quiet log, a scratch directory, the assets folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

/// The input as text (every byte kept, NULs included).
inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

/// Bad input is logged by the loaders; millions of lines would only slow the fuzzer.
inline void QuietLog() { engine::Log::SetConsoleEnabled(false); }

/// A directory of this process's own, made on first use and removed at exit.
inline const std::string& ScratchDirectory() {
  struct Scratch {
    std::string path;
    Scratch() : path((std::filesystem::temp_directory_path() / "zippity-fuzz-XXXXXX").string()) {
      if (!mkdtemp(path.data())) std::abort();
    }
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Scratch scratch;
  return scratch.path;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The game's assets in the source tree.
inline std::string AssetsDirectory() { return std::string(ZP_SOURCE_DIR) + "/assets"; }

}  // namespace fuzz
