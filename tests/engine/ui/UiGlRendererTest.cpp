// The interface's OpenGL renderer on the offscreen driver: every shading's program
// draws what its shapes ask for (a plain panel its colour, a picture its texels, grey
// where asked, cut corners), and a large card split into a plain middle and a rounded
// band shows no seam.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRenderer.h"

namespace {

using engine::Color;
using engine::UiRect;
using engine::Vector2;

using Pixel = std::array<int, 4>;

class UiGlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Window::Settings settings;
    settings.width = 540;
    settings.height = 960;
    settings.offscreen = true;
    settings.vsync = false;
    if (!window.Open(settings)) GTEST_SKIP() << "no OpenGL context (set SDL_VIDEODRIVER=offscreen)";
    std::string error;
    ui = engine::UiRenderer::CreateGl(error);
    ASSERT_TRUE(ui) << error;
  }
  /// Draws `list` over black and reads the picture back.
  void Draw(const engine::UiDrawList& list) {
    const Vector2 drawable = window.DrawableSize();
    width = static_cast<int>(drawable.x);
    height = static_cast<int>(drawable.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ui->Draw(list, engine::LetterboxRect(drawable), drawable);
    pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  /// The pixel at canvas point `p` (the canvas fills the 9:16 window).
  Pixel At(Vector2 p) const {
    const int x = static_cast<int>(p.x / 1080.0f * width), y = static_cast<int>(p.y / 1920.0f * height);
    const std::uint8_t* px = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {px[0], px[1], px[2], px[3]};
  }
  static Pixel Bytes(const Color& c) {
    auto b = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
  }
  static void ExpectNear(const Pixel& got, const Pixel& want, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1) << what << ", channel " << i;
  }

  engine::Window window;
  std::unique_ptr<engine::UiRenderer> ui;
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

TEST_F(UiGlRendererTest, EachShadingDrawsWhatItsShapesAskFor) {
  const auto picture = engine::Texture::Solid(Color(0.9f, 0.5f, 0.2f));
  const Color panel(0.2f, 0.6f, 0.4f);
  const float grey = 0.299f * 0.2f + 0.587f * 0.6f + 0.114f * 0.4f;
  const Vector2 uv0(0.0f), uv1(1.0f);
  engine::UiDrawList list;
  list.AddQuad({40, 1600, 200, 200}, uv0, uv1, panel, nullptr);                                // plain
  list.AddQuad({300, 1600, 200, 200}, uv0, uv1, Color(1, 1, 1), picture.get());                // texture
  list.AddQuad({560, 1600, 200, 200}, uv0, uv1, panel, nullptr, {0.0f, true});                 // grey
  list.AddQuad({820, 1600, 200, 200}, uv0, uv1, panel, nullptr, {100.0f, false});              // rounded
  list.AddQuad({40, 1300, 200, 200}, uv0, uv1, Color(1, 1, 1), picture.get(), {60.0f, true});  // all
  list.AddQuad({90, 100, 900, 900}, uv0, uv1, panel, nullptr, {48.0f, false});                 // a split card
  list.Finish();
  Draw(list);
  const Pixel black{0, 0, 0, 255};
  const float pictureGrey = 0.299f * 0.9f + 0.587f * 0.5f + 0.114f * 0.2f;
  struct Probe {
    const char* what;
    Vector2 at;
    Pixel want;
  };
  const Probe probes[] = {
      {"plain panel", {140, 1700}, Bytes(panel)},
      {"picture", {400, 1700}, Bytes(Color(0.9f, 0.5f, 0.2f))},
      {"grey panel", {660, 1700}, Bytes(Color(grey, grey, grey))},
      {"round panel's middle", {920, 1700}, Bytes(panel)},
      {"round panel's cut corner", {826, 1606}, black},
      {"grey round picture", {140, 1400}, Bytes(Color(pictureGrey, pictureGrey, pictureGrey))},
      {"its cut corner", {44, 1304}, black},
      {"card's middle", {540, 550}, Bytes(panel)},
      {"card's band next to the middle", {540, 120}, Bytes(panel)},
      {"card's band, beside the middle", {100, 550}, Bytes(panel)},
      {"card's cut corner", {93, 103}, black},
  };
  for (const Probe& p : probes) ExpectNear(At(p.at), p.want, p.what);
  // across the edge between the card's middle and its band, every pixel is the panel's
  const float inner = 100.0f + 48.0f + 32.0f;
  for (float y = inner - 8.0f; y <= inner + 8.0f; y += 1.0f) ExpectNear(At({540, y}), Bytes(panel), "seam");
}

}  // namespace
