/*
 * Builds pixel buffers from a size, a PNG or one colour, and edits them in place. The buffer's
 * length is fixed at construction by the clamped size and the format, and later writes keep to it.
 * An accepted edit raises the revision but leaves the id alone, so a renderer can tell changed
 * pixels from another texture.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <stb/stb_image.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextTextureId{1};
// Adding a half makes the cast round to nearest: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// Members initialise in declaration order, so the size and format are set before pixels_ is sized
// from them.
Texture::Texture(int width, int height, std::string name, TextureFormat format)
    : name_(std::move(name)),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      pixels_(static_cast<std::size_t>(width_) * height_ * static_cast<std::size_t>(BytesPerPixel()), 255),
      id_(nextTextureId++) {}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Error("Could not read the image " + path + ": " +
               (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(w, h, path);
  // stb was asked for 4 channels, so these bytes exactly fill the default Rgba8 buffer.
  std::copy(data, data + static_cast<std::size_t>(w) * h * 4, texture->pixels_.begin());
  stbi_image_free(data);
  return texture;
}

std::shared_ptr<Texture> Texture::Solid(const Color& color) {
  auto texture = std::make_shared<Texture>(1, 1, "Solid");
  texture->SetPixel(0, 0, color);
  return texture;
}

void Texture::SetPixel(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (format_ == TextureFormat::Alpha8) {
    pixels_[static_cast<std::size_t>(y) * width_ + x] = ToByte(color.a);
    ++revision_;
    return;
  }
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
  ++revision_;
}

void Texture::SetPixels(const std::vector<std::uint8_t>& rgba) {
  if (rgba.size() != pixels_.size()) {
    Log::Error("Texture " + name_ + ": pixel data of the wrong size ignored");
    return;
  }
  pixels_ = rgba;
  ++revision_;
}

}  // namespace engine
