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

/// A directory of this process's own, made once and left for the system to clean.
inline const std::string& ScratchDirectory() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zippity-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return path;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The game's assets in the source tree.
inline std::string AssetsDirectory() { return std::string(ZP_SOURCE_DIR) + "/assets"; }

}  // namespace fuzz
