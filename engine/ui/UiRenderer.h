#pragma once
// UiRenderer: draws a frame's UiDrawList over what the 3-D renderer drew. The OpenGL
// backend works with the context current on this thread.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class UiDrawList;

class UiRenderer {
 public:
  virtual ~UiRenderer() = default;
  /// Draws `list` (canvas units) into the letterboxed `viewport` of a drawable of
  /// `drawable` pixels, over its present content.
  virtual void Draw(const UiDrawList& list, const PixelRect& viewport, const Vector2& drawable) = 0;
  /// Draw calls of the last Draw.
  virtual int DrawCalls() const { return 0; }
  /// The OpenGL 3.3 backend; null with `error` set when the context is unsuitable.
  static std::unique_ptr<UiRenderer> CreateGl(std::string& error);
};

}  // namespace engine
