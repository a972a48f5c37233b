#pragma once
// Renderer: draws what the cameras see. Two backends: OpenGL 3.3 core (GlRenderer)
// and a null one for headless runs, which draws nothing and reads nothing from the
// scene, so a headless run is the same with or without this module.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A rectangle in drawable pixels, origin at the top left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

/// The largest rectangle of `aspect` (width / height) centred in `drawable`; the rest
/// of the window shows as bars.
PixelRect LetterboxRect(const Vector2& drawable, float aspect = 9.0f / 16.0f);

/// Where the world is drawn in `drawable`: in a window wider than the game area the
/// world's view widens to the full width (the same height and vertical view, so the
/// game area in the middle shows exactly what it would alone, and the sides show more
/// of the street instead of bars); otherwise the game area itself.
PixelRect WorldRect(const Vector2& drawable, float aspect = 9.0f / 16.0f);

/// Counters of the last frame.
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;  ///< mesh pieces drawn (instanced ones counted one by one)
  int culled = 0;     ///< mesh pieces skipped outside the view or beyond the fade
  int cameras = 0;
  int texts = 0;
  int particles = 0;
  int storageRequests = 0;  ///< new driver storage asked for (0 in a steady frame)
};

/// The render scale a weak machine may choose: the world drawn at this share of the
/// window's pixels in each direction, then stretched to the window.
constexpr float MinRenderScale = 0.25f;
/// `scale` brought into [MinRenderScale, 1] (not-a-number gives 1).
inline float ClampRenderScale(float scale) {
  if (!(scale == scale)) return 1.0f;
  return scale < MinRenderScale ? MinRenderScale : scale > 1.0f ? 1.0f : scale;
}

class Renderer {
 public:
  virtual ~Renderer() {
    if (active_ == this) active_ = nullptr;
  }

  /// Renders every enabled camera (and requested off-screen ones) into a drawable of
  /// `drawable` pixels, the game area letterboxed to 9:16.
  virtual void RenderFrame(const Vector2& drawable) = 0;
  /// The last frame's pixels (RGBA, top row first) of the whole drawable; false when
  /// the backend has none.
  virtual bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) = 0;
  virtual const RenderStats& Stats() const = 0;
  /// The game area within the drawable in the last frame.
  virtual PixelRect Viewport() const = 0;
  /// Where the world was drawn in the last frame (see WorldRect): the game area, or wider.
  virtual PixelRect WorldArea() const { return Viewport(); }
  /// "OpenGL" or "Null", with the driver's name when known.
  virtual std::string Description() const = 0;
  /// Draws the world at `scale` (clamped by ClampRenderScale) of the game area's pixels
  /// in each direction and stretches it to the window; the interface stays sharp.
  virtual void SetRenderScale(float scale) { (void)scale; }
  virtual float RenderScale() const { return 1.0f; }

  /// The renderer that drew the last frame (null before the first, and after it is gone),
  /// for layers drawn over the world later in the render phase (the interface).
  static Renderer* Active() { return active_; }

 protected:
  static inline Renderer* active_ = nullptr;
};

/// A renderer that draws nothing.
std::unique_ptr<Renderer> CreateNullRenderer();
/// The OpenGL renderer for the context current on this thread; null with `error` set
/// when the context is unsuitable (a missing game font is logged and texts are skipped).
std::unique_ptr<Renderer> CreateGlRenderer(std::string& error);

}  // namespace engine
