// The interface: one frame of a screen of 200 widgets (rounded images, labels with
// outlines and icons, buttons with animated looks, bound counting texts, a scroll view
// being dragged): CPU time of the frame with its draw list built as for the window, and
// proof that nothing touches the heap once it has warmed up. BM_UiFill draws a splash
// (full-screen layers, a rounded card, a title) through the OpenGL interface renderer
// at 540x960 on SDL's offscreen driver: the CPU of all threads per frame, most of it the
// software rasteriser filling the interface's pixels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "foundation/Observable.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/ObserverText.h"
#include "screens/framework/ScreenBehaviours.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
using engine::SceneObject;
using engine::Vector2;

SceneObject& Widget(const char* name, SceneObject& parent, Vector2 position, Vector2 size) {
  SceneObject& o = SceneObject::Create(name, &parent);
  engine::RectTransform::Of(o).Place({0.0f, 0.0f}, position, size);
  return o;
}

/// 200 widgets: 40 cards (image, button with its animator, label with an icon, bound
/// counter) in a horizontal scroll view.
struct Screen {
  Observable<int> counter{0};
  engine::ScrollRect* scroll = nullptr;
  int widgets = 0;

  explicit Screen(SceneObject& canvas) {
    SceneObject& view = Widget("View", canvas, {40, 400}, {1000, 1200});
    view.AddComponent<engine::RectMask>();
    view.AddComponent<engine::Image>().SetColor(engine::Color(0.1f, 0.1f, 0.2f, 0.5f));
    scroll = &view.AddComponent<engine::ScrollRect>();
    SceneObject& content = SceneObject::Create("Content", &view);
    auto& rt = engine::RectTransform::Of(content);
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({0, 1200});
    auto& layout = content.AddComponent<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(30);
    layout.SetFitContentWidth(true);
    scroll->SetContent(&rt);
    auto look = engine::AnimatorControllers::Load("animations/ui/Button.json");
    for (int i = 0; i < 40; ++i) {
      SceneObject& card = Widget("Card", content, {0, 0}, {300, 1000});
      card.AddComponent<engine::CanvasGroup>();
      auto& bg = card.AddComponent<engine::Image>();
      bg.SetCornerRadius(40);
      bg.SetGreyscale(i % 3 == 0);

      SceneObject& button = Widget("Button", card, {30, 60}, {240, 120});
      auto& animator = button.AddComponent<engine::Animator>();
      animator.SetController(look);
      button.AddComponent<engine::Image>().SetCornerRadius(50);
      auto& b = button.AddComponent<BetterButton>();
      b.SetPulsing(i % 4 == 0);

      SceneObject& label = Widget("Label", card, {20, 800}, {260, 150});
      auto& text = label.AddComponent<engine::Text>();
      text.SetText("<sprite name=\"Coin\"> Car <color=#ffcc00>" + std::to_string(i) + "</color>");
      text.SetOutline(true);

      SceneObject& count = Widget("Count", card, {20, 600}, {260, 100});
      count.AddComponent<engine::Text>().SetShadow(true);
      count.AddComponent<ObserverText>().SetFormatString(counter);

      SceneObject& bar = Widget("Bar", card, {20, 300}, {260, 40});
      auto& fill = bar.AddComponent<engine::Image>();
      fill.SetFillMethod(i % 2 ? engine::FillMethod::Horizontal : engine::FillMethod::Radial360);
      fill.SetFillAmount(0.6f);
      widgets += 5;
    }
  }
};

void BM_UiFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  ScreenBehaviours::Register();
  engine::Engine engine;
  engine.Time().fixedStep = true;
  engine::Input::ReleaseAll();
  engine::Input::SetScreen({1080.0f, 1920.0f}, 0.0f);
  SceneObject& canvas = SceneObject::Create("Canvas");
  canvas.AddComponent<engine::Canvas>();
  Screen screen(canvas);
  engine::UiSystem& ui = engine.GetService<engine::UiSystem>();

  // Every frame the number changes and the finger drags the list back and forth.
  int frame = 0;
  auto step = [&] {
    ++frame;
    screen.counter.SetValue(frame);
    const float x = 540.0f + 300.0f * static_cast<float>((frame / 30) % 2 ? 30 - frame % 30 : frame % 30) / 30.0f;
    engine::Input::SetPointer(true, {x, 1000.0f});
    engine.Step(Frame);
    ui.BuildFrame();  // what the window's interface pass does before it draws
  };
  for (int i = 0; i < 240; ++i) step();
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) step();
  guard.Finish();
  engine::Input::ReleaseAll();
  state.counters["widgets"] = screen.widgets;
  state.counters["vertices"] = static_cast<double>(ui.DrawList().Vertices().size());
  state.counters["commands"] = static_cast<double>(ui.DrawList().Commands().size());
  SceneObject::DestroyImmediate(canvas);  // the labels let go of the counter before it goes
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

/// A splash as the interface draws it: a backdrop under a sky and a street that cover it,
/// a horizon band, a dimmed veil, a rounded card with a grey picture, and a line of glyphs.
void BuildSplash(engine::UiDrawList& list, const engine::Texture& atlas, const engine::Texture& picture) {
  using engine::Color;
  const Vector2 uv0(0.0f), uv1(1.0f), white(0.5f);
  list.Clear();
  list.SetSolidSource(&atlas, white);
  list.AddQuad({0, 0, 1080, 1920}, uv0, uv1, Color(0.3f, 0.2f, 0.6f), nullptr);
  list.AddQuad({0, 700, 1080, 1220}, uv0, uv1, Color(0.4f, 0.3f, 0.7f), nullptr);
  list.AddQuad({0, 0, 1080, 700}, uv0, uv1, Color(0.2f, 0.2f, 0.3f), nullptr);
  list.AddQuad({0, 660, 1080, 60}, uv0, uv1, Color(0.8f, 0.6f, 0.9f), nullptr);
  list.AddQuad({0, 0, 1080, 1920}, uv0, uv1, Color(0.0f, 0.0f, 0.0f, 0.4f), nullptr);
  list.AddQuad({90, 500, 900, 900}, uv0, uv1, Color(1.0f, 0.97f, 0.9f), nullptr, {48.0f, false});
  list.AddQuad({340, 900, 400, 400}, uv0, uv1, Color(1.0f, 1.0f, 1.0f), &picture, {0.0f, true});
  for (int i = 0; i < 20; ++i)
    list.AddQuad({140.0f + 40.0f * i, 700, 36, 60}, uv0, uv1, Color(0.2f, 0.2f, 0.3f), &atlas);
  list.Finish();
}

void BM_UiFill(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Window window;
  engine::Window::Settings settings;
  settings.width = 540;
  settings.height = 960;
  settings.vsync = false;
  std::string error;
  if (!window.Open(settings)) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  std::unique_ptr<engine::UiRenderer> renderer = engine::UiRenderer::CreateGl(error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto atlas = engine::Texture::Solid(engine::Color(1.0f, 1.0f, 1.0f));
  const auto picture = engine::Texture::Solid(engine::Color(0.9f, 0.5f, 0.2f));
  engine::UiDrawList list;
  const Vector2 drawable = window.DrawableSize();
  auto frame = [&] {
    BuildSplash(list, *atlas, *picture);
    renderer->Draw(list, engine::LetterboxRect(drawable), drawable);
    window.Present();  // the software rasteriser finishes the frame here
  };
  for (int i = 0; i < 30; ++i) frame();
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) frame();
  guard.Finish();
  state.counters["drawCalls"] = renderer->DrawCalls();
  renderer.reset();
}
BENCHMARK(BM_UiFill)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
