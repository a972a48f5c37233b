#pragma once
// A canvas on a 1080x1920 screen (one pixel per canvas unit, y down on the screen) and
// helpers that feed the pointer to the event system frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

/// Records the pointer events that reach its object, in order.
struct Recorder : engine::Component,
                  engine::PointerDownHandler,
                  engine::PointerUpHandler,
                  engine::PointerExitHandler,
                  engine::PointerClickHandler {
  std::vector<std::string> events;
  void OnPointerDown(engine::PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(engine::PointerEventData&) override { events.push_back("up"); }
  void OnPointerExit(engine::PointerEventData&) override { events.push_back("exit"); }
  void OnPointerClick(engine::PointerEventData&) override { events.push_back("click"); }
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    engine.Time().fixedStep = true;
    engine::Input::ReleaseAll();
    engine::Input::SetScreen({1080.0f, 1920.0f}, 0.0f);
    canvas = &engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  ~UiFixture() override {
    engine::Input::ReleaseAll();
    engine::Input::SetScreen({1080.0f, 1920.0f}, 0.0f);
  }

  /// A coloured box at `centre` (canvas units) of `size`, under `parent` (the canvas).
  engine::SceneObject& Box(const char* name, engine::Vector2 centre, engine::Vector2 size,
                           engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = engine::SceneObject::Create(name, parent ? parent : canvas);
    engine::RectTransform::Of(o).Place({0.0f, 0.0f}, centre, size);
    engine::RectTransform::Of(o).SetPivot({0.5f, 0.5f});
    o.AddComponent<engine::Image>();
    return o;
  }

  /// Screen pixel of a canvas point (same scale, y flipped).
  static engine::Vector2 Screen(engine::Vector2 canvasPoint) { return {canvasPoint.x, 1920.0f - canvasPoint.y}; }
  void Press(engine::Vector2 at) {
    engine::Input::SetPointer(true, Screen(at));
    engine.StepFrames(1);
  }
  void MoveTo(engine::Vector2 at) {
    engine::Input::MovePointer(Screen(at));
    engine.StepFrames(1);
  }
  void Release(engine::Vector2 at) {
    engine::Input::SetPointer(false, Screen(at));
    engine.StepFrames(1);
  }
  /// Press, move in `steps` steps to `to`, release there.
  void DragFromTo(engine::Vector2 from, engine::Vector2 to, int steps = 5) {
    Press(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    Release(to);
  }

  engine::Engine engine;
  engine::SceneObject* canvas = nullptr;
};

}  // namespace uitest
