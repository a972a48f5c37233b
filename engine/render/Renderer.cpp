/*
 * Fits the game area into the drawable in whole pixels, then derives the world's area from that
 * result.
 */
#include "engine/render/Renderer.h"

namespace engine {

PixelRect LetterboxRect(const Vector2& drawable, float aspect) {
  const int w = static_cast<int>(drawable.x), h = static_cast<int>(drawable.y);
  if (w <= 0 || h <= 0 || aspect <= 0.0f) return {};
  int vw = w, vh = static_cast<int>(static_cast<float>(w) / aspect + 0.5f);
  // At 9:16, 1920 x 1080 first gives a height of 3413, too tall, so the height becomes 1080, the
  // width 608 and x 656.
  if (vh > h) {
    vh = h;
    vw = static_cast<int>(static_cast<float>(h) * aspect + 0.5f);
  }
  return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

PixelRect WorldRect(const Vector2& drawable, float aspect) {
  const PixelRect game = LetterboxRect(drawable, aspect);
  const int w = static_cast<int>(drawable.x);
  if (game.width <= 0 || game.width >= w) return game;
  return {0, game.y, w, game.height};
}

}  // namespace engine
