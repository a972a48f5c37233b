// Renders small scenes through SDL's offscreen driver (an EGL context on the software
// rasteriser, no display needed) and checks what lands where in the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/Allocations.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlStorage.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PortraitStudio.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/Window.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

const Color Sky = Color::FromBytes(150, 205, 255);
const Color Grass = Color::FromBytes(110, 200, 90);
const Color Road = Color::FromBytes(60, 62, 70);
const Color CarRed = Color::FromBytes(235, 60, 50);

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  Color At(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2]);
  }
  /// Share of pixels in the rectangle (fractions of the picture) matching `pred`.
  template <class Pred>
  float Share(float x0, float y0, float x1, float y1, Pred pred) const {
    int hits = 0, total = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x, ++total)
        if (pred(At(x, y))) ++hits;
    return total ? static_cast<float>(hits) / total : 0.0f;
  }
};

bool Reddish(const Color& c) { return c.r > 0.5f && c.g < 0.4f && c.b < 0.4f; }
bool Greenish(const Color& c) { return c.g > 0.45f && c.g > c.r * 1.3f && c.g > c.b * 1.3f; }
bool DarkGrey(const Color& c) { return c.r < 0.35f && c.g < 0.35f && c.b < 0.4f && std::abs(c.r - c.g) < 0.08f; }
bool SkyBlue(const Color& c) { return c.b > 0.8f && c.r < 0.7f && c.g > 0.65f; }
bool Black(const Color& c) { return c.r < 0.02f && c.g < 0.02f && c.b < 0.02f; }

class OffscreenRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window_ = new Window();
    Window::Settings settings;
    settings.width = 270;
    settings.height = 480;
    settings.vsync = false;
    if (!window_->Open(settings)) {
      skipReason_ = "no OpenGL context through the offscreen video driver";
      return;
    }
    std::string error;
    renderer_ = CreateGlRenderer(error).release();
    if (!renderer_) skipReason_ = "the OpenGL renderer could not start: " + error;
  }
  static void TearDownTestSuite() {
    delete renderer_;
    renderer_ = nullptr;
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << skipReason_;
    engine_ = std::make_unique<Engine>();
    engine_->Time().fixedStep = true;
    engine_->AddSystem(FramePhase::Render, 0, [] { renderer_->RenderFrame(window_->DrawableSize()); });
  }
  void TearDown() override { engine_.reset(); }

  Picture Render(int frames = 1) {
    engine_->StepFrames(frames);
    Picture p;
    EXPECT_TRUE(renderer_->ReadPixels(p.width, p.height, p.rgba));
    return p;
  }

  static std::shared_ptr<Material> Flat(const char* name, const Color& c) {
    return std::make_shared<Material>(name, c);
  }
  static SceneObject& Piece(const char* name, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> m,
                            Vector3 pos, SceneObject* parent = nullptr) {
    auto& o = SceneObject::Create(name, parent);
    o.GetTransform().SetLocalPosition(pos);
    o.AddComponent<MeshRenderer>(std::move(mesh), std::move(m));
    return o;
  }

  // A street seen from behind and above: grass, a road up the middle with lane dashes,
  // a red car with eyes in the middle of the picture, a house to the right.
  Camera& BuildStreet() {
    auto& camObj = SceneObject::Create("Camera");
    camObj.GetTransform().SetPosition({0, 9, -9});
    camObj.GetTransform().SetRotation(LookRotation(Vector3(0, -9, 9)));
    auto& cam = camObj.AddComponent<Camera>();
    cam.SetBackgroundColor(Sky);
    cam.SetFieldOfView(50.0f);
    cam.SetFade(14.0f, 24.0f);
    Piece("Grass", MeshBuilder::Plane(80, 80), Flat("Grass", Grass), {0, -0.05f, 10});
    Piece("Road", MeshBuilder::Box({3, 0.1f, 80}), Flat("Road", Road), {0, 0, 10});
    auto dash = Flat("Dash", Color::White());
    for (int i = 0; i < 20; ++i)
      Piece("Dash", MeshBuilder::Box({0.15f, 0.12f, 0.8f}), dash, {0, 0, -10.0f + 2.0f * i});
    auto& car = Piece("Car", MeshBuilder::RoundedBox({1.4f, 0.8f, 2.0f}, 0.3f), Flat("Body", CarRed), {0, 0.5f, 0});
    car.GetComponent<MeshRenderer>()->SetCastsShadow(true);
    auto white = Flat("EyeWhite", Color::White());
    auto pupil = Flat("Pupil", Color::Black());
    for (float side : {-0.35f, 0.35f}) {
      Piece("Eye", MeshBuilder::Sphere(0.22f), white, {side, 0.25f, -0.9f}, &car);
      Piece("Pupil", MeshBuilder::Sphere(0.1f), pupil, {side, 0.27f, -1.08f}, &car);
    }
    Piece("House", MeshBuilder::RoundedBox({2.5f, 2.5f, 2.5f}, 0.15f), Flat("Wall", Color::FromBytes(250, 230, 180)),
          {5, 1.25f, 4});
    return cam;
  }

  static Window* window_;
  static Renderer* renderer_;
  static std::string skipReason_;
  std::unique_ptr<Engine> engine_;
};
Window* OffscreenRender::window_ = nullptr;
Renderer* OffscreenRender::renderer_ = nullptr;
std::string OffscreenRender::skipReason_;

TEST_F(OffscreenRender, StreetSceneHasItsColoursWhereTheyBelong) {
  BuildStreet();
  const Picture p = Render();
  ASSERT_EQ(p.width, 270);
  ASSERT_EQ(p.height, 480);
  // the car sits in the middle, the road runs up through it, grass on both sides
  EXPECT_GT(p.Share(0.4f, 0.45f, 0.6f, 0.55f, Reddish), 0.3f);
  EXPECT_GT(p.Share(0.42f, 0.75f, 0.58f, 0.95f, DarkGrey), 0.4f);
  EXPECT_GT(p.Share(0.0f, 0.7f, 0.2f, 1.0f, Greenish), 0.8f);
  EXPECT_GT(p.Share(0.8f, 0.7f, 1.0f, 1.0f, Greenish), 0.5f);
  // far away the world has faded into the sky colour
  EXPECT_GT(p.Share(0.0f, 0.0f, 1.0f, 0.05f, SkyBlue), 0.9f);
  // the eyes look back at the camera: white and black pixels on the car
  EXPECT_GT(p.Share(0.4f, 0.4f, 0.6f, 0.6f, [](const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }),
            0.01f);
  EXPECT_GT(p.Share(0.4f, 0.4f, 0.6f, 0.6f, [](const Color& c) { return c.r < 0.1f && c.g < 0.1f && c.b < 0.1f; }),
            0.005f);
  // repeated pieces share one call: 20 dashes cost one draw, not twenty
  EXPECT_LT(renderer_->Stats().drawCalls, 12);
  EXPECT_GE(renderer_->Stats().instances, 15);

  testsupport::TempDir dir;
  std::string error;
  if (const char* keep = std::getenv("ZP_KEEP_PICTURE")) Screenshot::WritePng(keep, p.width, p.height, p.rgba, error);
  EXPECT_TRUE(Screenshot::WritePng(dir.File("street.png"), p.width, p.height, p.rgba, error)) << error;
  EXPECT_FALSE(Screenshot::WritePng(dir.File("missing/street.png"), p.width, p.height, p.rgba, error));
  EXPECT_NE(error.find("missing/street.png"), std::string::npos);
}

TEST_F(OffscreenRender, MaterialChangesShowAndTransparentCarsLetTheRoadThrough) {
  BuildStreet();
  auto* body = engine_->FindObject("Car")->GetComponent<MeshRenderer>();
  auto blue = std::make_shared<Material>("Frightened", Color::FromBytes(40, 80, 240));
  body->SetSharedMaterial(blue);
  Picture p = Render();
  auto bluish = [](const Color& c) { return c.b > 0.5f && c.r < 0.3f; };
  EXPECT_GT(p.Share(0.4f, 0.45f, 0.6f, 0.55f, bluish), 0.3f);
  EXPECT_LT(p.Share(0.4f, 0.45f, 0.6f, 0.55f, Reddish), 0.01f);

  auto ghost = std::make_shared<Material>("Invisible", CarRed.WithAlpha(0.25f));
  ghost->SetTransparent(true);
  body->SetSharedMaterial(ghost);
  p = Render();
  // mostly road shows through the body: reddish grey, no longer solid red
  EXPECT_LT(p.Share(0.44f, 0.47f, 0.56f, 0.53f, Reddish), 0.2f);
}

TEST_F(OffscreenRender, NoCameraGivesBarsOnlyAndWiderWindowsAreLetterboxed) {
  Picture p = Render();
  EXPECT_GT(p.Share(0, 0, 1, 1, Black), 0.99f);  // nothing to show: black, not garbage
  EXPECT_EQ(LetterboxRect({400, 400}), (PixelRect{87, 0, 225, 400}));
  EXPECT_EQ(LetterboxRect({540, 2000}), (PixelRect{0, 520, 540, 960}));
  EXPECT_EQ(LetterboxRect({0, 100}), PixelRect{});
}

// The world widens sideways only: a landscape window draws it across the whole width
// at the game area's height; a tall or exact window draws it in the game area.
TEST_F(OffscreenRender, TheWorldWidensToTheWindowsSidesButNeverUpAndDown) {
  EXPECT_EQ(WorldRect({960, 540}), (PixelRect{0, 0, 960, 540}));
  EXPECT_EQ(WorldRect({400, 400}), (PixelRect{0, 0, 400, 400}));
  EXPECT_EQ(WorldRect({540, 960}), (PixelRect{0, 0, 540, 960}));
  EXPECT_EQ(WorldRect({540, 2000}), (PixelRect{0, 520, 540, 960}));
  EXPECT_EQ(WorldRect({0, 100}), PixelRect{});
}

TEST_F(OffscreenRender, CameraIntoATextureMakesAPortrait) {
  Camera& street = BuildStreet();
  street.SetEnabled(false);  // only the portrait camera draws
  auto& camObj = SceneObject::Create("PortraitCamera");
  camObj.GetTransform().SetPosition({0, 1.5f, -4});
  camObj.GetTransform().SetRotation(LookRotation(Vector3(0, -1, 4)));
  auto& cam = camObj.AddComponent<Camera>();
  cam.SetBackgroundColor(Color::FromBytes(255, 220, 120));
  auto portrait = std::make_shared<Texture>(64, 64, "Portrait");
  cam.SetTargetTexture(portrait);
  const unsigned before = portrait->Revision();
  const Picture screen = Render();
  EXPECT_GT(screen.Share(0, 0, 1, 1, Black), 0.99f);  // nothing went to the window
  EXPECT_NE(portrait->Revision(), before);
  Picture tex{64, 64, portrait->Pixels()};
  EXPECT_GT(tex.Share(0.3f, 0.3f, 0.7f, 0.7f, Reddish), 0.3f);
  EXPECT_GT(tex.Share(0.0f, 0.0f, 1.0f, 0.1f, [](const Color& c) { return c.r > 0.9f && c.b < 0.6f; }), 0.8f);
}

TEST_F(OffscreenRender, TextAndParticlesAppear) {
  auto& camObj = SceneObject::Create("Camera");
  camObj.GetTransform().SetPosition({0, 0, -5});
  auto& cam = camObj.AddComponent<Camera>();
  cam.SetBackgroundColor(Color::Black());
  auto& label = SceneObject::Create("Score");
  label.GetTransform().SetPosition({-1.2f, 0, 0});
  auto& text = label.AddComponent<TextMesh>();
  text.SetText("+1");
  text.SetFontSize(1.5f);
  text.SetColor(Color::FromBytes(58, 205, 245));
  auto& sparks = SceneObject::Create("Sparks");
  sparks.GetTransform().SetPosition({1.2f, 0, 0});
  ParticleSettings s;
  s.bursts = {{0.0f, 40}};
  s.startSpeed = {0.0f, 0.3f};
  s.startSize = {0.3f, 0.3f};
  s.endSizeScale = 1.0f;
  s.gravity = Vector3(0.0f);
  s.startColor = s.endColor = Color(1.0f, 0.9f, 0.2f);
  sparks.AddComponent<ParticleSystem>(s);
  const Picture p = Render(2);
  auto lightBlue = [](const Color& c) { return c.b > 0.7f && c.g > 0.55f && c.r < 0.45f; };
  auto yellow = [](const Color& c) { return c.r > 0.8f && c.g > 0.7f && c.b < 0.4f; };
  EXPECT_GT(p.Share(0.0f, 0.35f, 0.5f, 0.65f, lightBlue), 0.02f);
  EXPECT_LT(p.Share(0.5f, 0.0f, 1.0f, 1.0f, lightBlue), 0.001f);
  EXPECT_GT(p.Share(0.5f, 0.35f, 1.0f, 0.65f, yellow), 0.02f);
  EXPECT_LT(p.Share(0.0f, 0.0f, 0.5f, 1.0f, yellow), 0.001f);
}

// Once every mesh and texture has its GPU copy, frames ask the driver for no new storage,
// however the streamed data changes: moving pieces, new particles, changing texts.
TEST_F(OffscreenRender, SteadyFramesAskTheDriverForNoNewStorage) {
  BuildStreet();
  auto& label = SceneObject::Create("Score");
  label.GetTransform().SetPosition({0, 2, 2});
  auto& text = label.AddComponent<TextMesh>();
  auto& sparks = SceneObject::Create("Sparks");
  ParticleSettings s;
  s.loop = true;
  s.emissionRate = 120.0f;
  s.maxParticles = 64;
  sparks.AddComponent<ParticleSystem>(s);
  SceneObject* car = engine_->FindObject("Car");
  text.SetText("0");
  Render(5);
  const std::uint64_t before = GlStorage::Count();
  for (int frame = 1; frame <= 30; ++frame) {
    car->GetTransform().SetPosition({0, 0.5f, frame * 0.1f});
    text.SetText(std::to_string(frame * 10));
    Render();
    EXPECT_EQ(renderer_->Stats().storageRequests, 0) << "frame " << frame;
  }
  EXPECT_EQ(GlStorage::Count(), before);
}

// The driver compiles a program for each set of render states it meets; the first frames
// prepare every set the world draws with, and meshes go to the driver once they are made,
// so a piece of a new kind coming into view mid-run (a see-through ball close enough to be
// lit per pixel, of a mesh made after the street) takes nothing from the heap on the
// frame's thread and asks the driver for no storage.
TEST_F(OffscreenRender, ANewKindOfPieceComingIntoViewTakesNothingFromTheHeap) {
  BuildStreet();
  Render(5);
  auto glass = Flat("Glass", Color(0.4f, 0.8f, 1.0f, 0.5f));
  glass->SetTransparent(true);
  auto& bubble = Piece("Bubble", MeshBuilder::Sphere(0.9f, 10, 14), glass, {0, 3, -30});  // behind the camera
  Render(2);
  bubble.GetTransform().SetLocalPosition({0, 3, -4});
  const std::uint64_t before = Allocations::CountOnThisThread();
  engine_->StepFrames(1);  // a frame, without reading its picture back
  EXPECT_EQ(Allocations::CountOnThisThread() - before, 0u);
  EXPECT_GT(renderer_->Stats().instances, 0);
  EXPECT_EQ(renderer_->Stats().storageRequests, 0);
}

// A render scale draws the world at fewer pixels and stretches it over the whole game
// area: the picture keeps its layout. Scales outside 0.25..1 are brought inside.
TEST_F(OffscreenRender, RenderScaleKeepsThePictureInPlace) {
  BuildStreet();
  renderer_->SetRenderScale(0.5f);
  const Picture p = Render();
  renderer_->SetRenderScale(1.0f);
  ASSERT_EQ(p.width, 270);
  EXPECT_GT(p.Share(0.4f, 0.45f, 0.6f, 0.55f, Reddish), 0.3f);
  EXPECT_GT(p.Share(0.42f, 0.75f, 0.58f, 0.95f, DarkGrey), 0.4f);
  EXPECT_GT(p.Share(0.0f, 0.7f, 0.2f, 1.0f, Greenish), 0.8f);
  EXPECT_GT(p.Share(0.0f, 0.0f, 1.0f, 0.05f, SkyBlue), 0.9f);
  EXPECT_LT(p.Share(0.0f, 0.0f, 1.0f, 1.0f, Black), 0.01f);  // no corner left undrawn

  for (auto [asked, kept] : {std::pair{0.1f, MinRenderScale}, {2.0f, 1.0f}, {0.75f, 0.75f}, {NAN, 1.0f}}) {
    renderer_->SetRenderScale(asked);
    EXPECT_EQ(renderer_->RenderScale(), kept) << asked;
  }
  renderer_->SetRenderScale(1.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Two portraits asked for in one frame (a strip of cars): each texture shows its own
// car, and neither shows up in the street camera's picture.
TEST_F(OffscreenRender, PortraitsOfTwoCarsInOneFrame) {
  BuildStreet();
  auto& red = SceneObject::Create("RedCar");
  red.AddComponent<MeshRenderer>(MeshBuilder::RoundedBox({1, 0.6f, 1.4f}, 0.2f), Flat("Red", CarRed));
  auto& blue = SceneObject::Create("BlueCar");
  blue.AddComponent<MeshRenderer>(MeshBuilder::RoundedBox({1, 0.6f, 1.4f}, 0.2f),
                                  Flat("Blue", Color::FromBytes(40, 80, 240)));
  auto redShot = PortraitStudio::Capture(red, 48);
  auto blueShot = PortraitStudio::Capture(blue, 48);
  const Picture screen = Render();
  auto bluish = [](const Color& c) { return c.b > 0.6f && c.r < 0.35f && c.g < 0.5f; };
  const Picture r{48, 48, redShot->Pixels()}, b{48, 48, blueShot->Pixels()};
  EXPECT_GT(r.Share(0.3f, 0.3f, 0.7f, 0.7f, Reddish), 0.4f);
  EXPECT_LT(r.Share(0, 0, 1, 1, bluish), 0.01f);
  EXPECT_GT(b.Share(0.3f, 0.3f, 0.7f, 0.7f, bluish), 0.4f);
  EXPECT_LT(b.Share(0, 0, 1, 1, Reddish), 0.01f);
  EXPECT_LT(screen.Share(0, 0, 1, 1, bluish), 0.001f);
  // asked once: a later frame leaves the picture as it was
  const unsigned revision = redShot->Revision();
  Render();
  EXPECT_EQ(redShot->Revision(), revision);
}

// The application icon is a portrait on a clear background: the picture keeps the
// background's alpha around the car, while the window is always opaque.
TEST_F(OffscreenRender, PortraitOnAClearBackgroundIsSeeThroughAroundTheCar) {
  auto& car = SceneObject::Create("IconCar");
  car.AddComponent<MeshRenderer>(MeshBuilder::RoundedBox({1, 0.6f, 1.4f}, 0.2f), Flat("Red", CarRed));
  PortraitStudio::Shot shot;
  shot.background = Color(0.0f, 0.0f, 0.0f, 0.0f);
  auto icon = PortraitStudio::Capture(car, 32, shot);
  Render();
  auto alphaAt = [&](int x, int y) { return icon->Pixels()[(static_cast<std::size_t>(y) * 32 + x) * 4 + 3]; };
  EXPECT_EQ(alphaAt(0, 0), 0);
  EXPECT_EQ(alphaAt(31, 0), 0);
  EXPECT_EQ(alphaAt(16, 16), 255);
}

}  // namespace
}  // namespace engine
