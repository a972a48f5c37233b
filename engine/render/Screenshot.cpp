/*
 * Checks a pixel buffer against its stated size, then has stb encode it as a PNG file.
 */
#include "engine/render/Screenshot.h"

#include <stb/stb_image_write.h>

namespace engine {

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                          std::string& error) {
  // The cast makes the whole product size_t rather than int; a longer buffer passes and its tail
  // is not written.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    error = "No picture to write to " + path;
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "The screenshot could not be written to " + path + " (check that the folder exists and is writable)";
    return false;
  }
  return true;
}

}  // namespace engine
