/*
 * Stands in where nothing is to be drawn: a frame just sets the active renderer and works out the
 * letterboxed viewport from the drawable size, while reading pixels reports failure and the
 * statistics stay at their defaults.
 */
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Headless runs: no scene walk, no allocation, nothing recorded.
class NullRenderer final : public Renderer {
 public:
  void RenderFrame(const Vector2& drawable) override {
    active_ = this;
    viewport_ = LetterboxRect(drawable);
  }
  bool ReadPixels(int&, int&, std::vector<std::uint8_t>&) override { return false; }
  const RenderStats& Stats() const override { return stats_; }
  PixelRect Viewport() const override { return viewport_; }
  std::string Description() const override { return "Null"; }

 private:
  RenderStats stats_;
  PixelRect viewport_;
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace engine
