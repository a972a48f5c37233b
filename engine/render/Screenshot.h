#pragma once
// Screenshot: writes a picture to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
 public:
  /// Writes RGBA pixels (top row first) to `path`; false with `error` naming the file.
  static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                       std::string& error);
};

}  // namespace engine
