#pragma once
// Texture: a picture (RGBA8, or coverage only for glyph atlases) made in code or loaded
// from a PNG, uploaded by the renderer on first use and again whenever its pixels change.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

/// How a texture stores its pixels.
enum class TextureFormat {
  Rgba8,   ///< four bytes a pixel
  Alpha8,  ///< coverage only, one byte a pixel; draws as white of that alpha (glyph atlases)
};

class Texture {
 public:
  /// Every pixel opaque white to start with.
  Texture(int width, int height, std::string name = {}, TextureFormat format = TextureFormat::Rgba8);

  /// A texture from a PNG file; null (with a log line naming the file) when it cannot be read.
  static std::shared_ptr<Texture> LoadPng(const std::string& path);
  /// A 1x1 texture of one colour.
  static std::shared_ptr<Texture> Solid(const Color& color);

  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }
  /// 4 for Rgba8, 1 for Alpha8.
  int BytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
  /// Rows top to bottom, BytesPerPixel() bytes a pixel.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  /// Sets one pixel (an Alpha8 texture keeps the alpha only).
  void SetPixel(int x, int y, const Color& color);
  /// Replaces every pixel (size must match).
  void SetPixels(const std::vector<std::uint8_t>& rgba);
  /// Bilinear filtering when set (the default), nearest otherwise.
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool smooth) {
    smooth_ = smooth;
    ++revision_;
  }
  /// Repeat (the default) or clamp at the edges.
  bool Repeat() const { return repeat_; }
  void SetRepeat(bool repeat) {
    repeat_ = repeat;
    ++revision_;
  }

  /// Changes with every edit (the renderer re-uploads).
  unsigned Revision() const { return revision_; }
  /// Unique for the life of the process (renderers key their GPU copies by it).
  std::uint64_t Id() const { return id_; }

 private:
  std::string name_;
  int width_;
  int height_;
  TextureFormat format_;
  std::vector<std::uint8_t> pixels_;
  bool smooth_ = true;
  bool repeat_ = true;
  unsigned revision_ = 1;
  std::uint64_t id_;
};

}  // namespace engine
