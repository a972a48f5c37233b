/*
 * Gives screen tests an engine that moves only when they step it, with panels that record which
 * hooks ran. A back press travels from Back through the pressEscape flag to the input system,
 * which turns it into a key press at the start of the stepped frame and a release in the frame
 * after. Panels come first, then the manager, then frames.
 */
#pragma once
// A "UI" root on a 1080x1920 canvas whose panel manager is added once the test has
// built its panels (BuildManager), and helpers that press keys and the pointer the way
// the window does: during the frame's input phase.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/framework/Panel.h"
#include "screens/framework/PanelManager.h"
#include "screens/framework/ScreenBehaviours.h"

namespace screenstest {

/// A panel that counts its hooks.
struct CountingPanel : Panel {
  int opens = 0, shows = 0, hides = 0, closes = 0, backs = 0;
  void OnOpen() override { ++opens; }
  void OnShow() override { ++shows; }
  void OnHide() override { ++hides; }
  void OnClose() override { ++closes; }
  void OnBackButtonPressed() override {
    ++backs;
    Panel::OnBackButtonPressed();
  }
};

class ScreensFixture : public ::testing::Test {
 protected:
  // Input state is static and outlives a test, so it is cleared here and again in the destructor;
  // a test that ends with Back leaves Escape held down.
  ScreensFixture() {
    engine.Time().fixedStep = true;
    engine::Input::ReleaseAll();
    engine::Input::SetScreen({1080.0f, 1920.0f}, 0.0f);
    ScreenBehaviours::Register();
    ui = &engine::SceneObject::Create("UI");
    ui->AddComponent<engine::Canvas>();
    engine.AddSystem(engine::FramePhase::Input, 0, [this] {
      // The flag lasts one frame, so Escape goes down in that frame and up in the next. Two Back
      // calls in a row never let go of the key: step a frame between them.
      if (pressEscape) engine::Input::SetKey(engine::KeyCode::Escape, true);
      else if (engine::Input::GetKey(engine::KeyCode::Escape)) engine::Input::SetKey(engine::KeyCode::Escape, false);
      pressEscape = false;
    });
  }
  ~ScreensFixture() override { engine::Input::ReleaseAll(); }

  template <class T = CountingPanel>
  T& AddPanel(const char* name, Panel::PanelShowType type, bool pause = false, bool animated = false) {
    engine::SceneObject& o = engine::SceneObject::Create(name, ui);
    engine::RectTransform::Of(o).Stretch();
    if (animated) {
      auto& a = o.AddComponent<engine::Animator>();
      // Unscaled time keeps the hide animation of a pausing panel moving while the time scale is
      // 0.
      a.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
      a.SetController(engine::AnimatorControllers::Load("animations/ui/Panel.json"));
    }
    T& p = o.AddComponent<T>();
    p.panelShowType = type;
    p.PauseTime = pause;
    return p;
  }
  PanelManager& BuildManager() { return ui->AddComponent<PanelManager>(); }
  void Back() {
    pressEscape = true;
    engine.StepFrames(1);
  }
  // Both halves are needed: an enabled-but-hidden panel has an active object without being
  // presented.
  static bool Shown(const Panel& p) { return p.GetSceneObject().ActiveSelf() && p.IsBeingPresented(); }

  engine::Engine engine;
  engine::SceneObject* ui = nullptr;
  bool pressEscape = false;
};

}  // namespace screenstest
