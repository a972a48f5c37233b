#pragma once
// Checks on pictures drawn off screen: an OpenGL context through SDL's offscreen driver
// (or the reason there is none, for GTEST_SKIP), colours as hue/saturation/value, and
// shares of the pixels in a region that pass a test. Fractions of the picture run from
// the top left; y runs down the picture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace picturechecks {

struct Hsv {
  float hue = 0.0f;  // degrees
  float saturation = 0.0f;
  float value = 0.0f;
};

inline Hsv ToHsv(float r, float g, float b) {
  const float high = std::max({r, g, b}), low = std::min({r, g, b}), range = high - low;
  Hsv hsv;
  hsv.value = high;
  hsv.saturation = high > 0.0f ? range / high : 0.0f;
  if (range <= 0.0f) return hsv;
  if (high == r) hsv.hue = 60.0f * std::fmod((g - b) / range + 6.0f, 6.0f);
  else if (high == g) hsv.hue = 60.0f * ((b - r) / range + 2.0f);
  else hsv.hue = 60.0f * ((r - g) / range + 4.0f);
  return hsv;
}
inline Hsv ToHsv(const engine::Color& c) { return ToHsv(c.r, c.g, c.b); }
inline Hsv ToHsv(const std::uint8_t* rgb) { return ToHsv(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f); }

/// A clearly coloured pixel (not grey, not dark) within `tolerance` degrees of `want`'s hue.
inline bool SameHue(const Hsv& got, const Hsv& want, float tolerance) {
  const float d = std::fabs(got.hue - want.hue);
  return got.saturation > 0.25f && got.value > 0.2f && std::min(d, 360.0f - d) < tolerance;
}

class Picture {
 public:
  Picture(int width, int height, std::vector<std::uint8_t> rgba) : w(width), h(height), px(std::move(rgba)) {}
  int Width() const { return w; }
  int Height() const { return h; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  /// The pixel at (x, y).
  Hsv At(int x, int y) const { return ToHsv(Pixel(x, y)); }
  const std::uint8_t* Pixel(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }

  /// How many pixels of the rectangle (fractions of the picture) pass `test(const uint8_t* rgba)`.
  template <class Test>
  int CountIn(float x0, float y0, float x1, float y1, Test test) const {
    int passed = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x)
        if (test(Pixel(x, y))) ++passed;
    return passed;
  }
  /// Share of the rectangle's pixels (fractions of the picture) with the hue of `colour`.
  float ShareLike(const engine::Color& colour, float x0, float y0, float x1, float y1,
                  float hueTolerance = 14.0f) const {
    const Hsv want = ToHsv(colour);
    const int all =
        (static_cast<int>(x1 * w) - static_cast<int>(x0 * w)) * (static_cast<int>(y1 * h) - static_cast<int>(y0 * h));
    const int like =
        CountIn(x0, y0, x1, y1, [&](const std::uint8_t* p) { return SameHue(ToHsv(p), want, hueTolerance); });
    return all > 0 ? static_cast<float>(like) / all : 0.0f;
  }
  /// Share of the pixels within `radius` pixels of (cx, cy) that pass `test(const Hsv&)`.
  template <class Test>
  float ShareAround(int cx, int cy, int radius, Test test) const {
    int like = 0, all = 0;
    for (int y = cy - radius; y <= cy + radius; ++y)
      for (int x = cx - radius; x <= cx + radius; ++x)
        if (Contains(x, y)) {
          ++all;
          if (test(At(x, y))) ++like;
        }
    return all ? static_cast<float>(like) / all : 0.0f;
  }
  /// Distinct colours in the whole picture, at 5 bits a channel.
  std::size_t DistinctColours() const {
    std::set<int> colours;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
      colours.insert((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
    return colours.size();
  }

 private:
  int w, h;
  std::vector<std::uint8_t> px;
};

/// A small portrait window drawn off screen with its OpenGL renderer. When either
/// cannot be made, `skipReason` says why (the test skips with it).
struct OffscreenGl {
  engine::Window window;
  std::unique_ptr<engine::Renderer> renderer;
  std::string skipReason;

  explicit OffscreenGl(int width = 270, int height = 480) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Window::Settings settings;
    settings.width = width;
    settings.height = height;
    settings.vsync = false;
    settings.offscreen = true;
    if (!window.Open(settings)) {
      skipReason = "no OpenGL context through the offscreen video driver";
      return;
    }
    std::string error;
    renderer = engine::CreateGlRenderer(error);
    if (!renderer) skipReason = error.empty() ? "no OpenGL renderer" : error;
  }
  ~OffscreenGl() { renderer.reset(); }  // while the context still exists
};

}  // namespace picturechecks
