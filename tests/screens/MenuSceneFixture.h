#pragma once
// The shipped Main scene on a fresh profile (the tutorial done unless asked), with a player's hands: clicks on
// interface elements (the pointer pressed and released over the element's centre), keys pressed in the frame's input
// phase, and swipes as pointer drags.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "screens/framework/PanelManager.h"
#include "tests/support/MainSceneRun.h"

namespace screenstest {

class MenuScene : public ::testing::Test {
 protected:
  explicit MenuScene(testsupport::MainSceneRun::Profile profile = testsupport::MainSceneRun::Profile::TutorialDone,
                     const std::string& dataDir = {})
      : run(3, profile, dataDir) {
    engine.AddSystem(engine::FramePhase::Input, 0, [this] {
      if (heldKey != engine::KeyCode::None) engine::Input::SetKey(heldKey, false);
      heldKey = pendingKey;
      pendingKey = engine::KeyCode::None;
      if (heldKey != engine::KeyCode::None) engine::Input::SetKey(heldKey, true);
      if (pointer == PointerStep::Down) engine::Input::SetPointer(true, pointerAt);
      else if (pointer == PointerStep::Move) engine::Input::MovePointer(pointerAt);
      else if (pointer == PointerStep::Up) engine::Input::SetPointer(false, pointerAt);
      pointer = PointerStep::None;
    });
    run.Step(5);
  }

  /// The first object named `name` anywhere in the scene (fails the test when missing).
  engine::SceneObject& Find(std::string_view name) {
    engine::SceneObject* o = engine.FindObject(std::string(name));
    EXPECT_NE(o, nullptr) << "no object " << name;
    return *o;
  }
  /// Screen pixels of an element's centre.
  engine::Vector2 ScreenPoint(engine::SceneObject& element) {
    engine::SceneObject* root = &element;
    while (root->Parent()) root = root->Parent();
    const engine::Canvas* canvas = root->GetComponent<engine::Canvas>();
    return canvas->CanvasToScreen(engine::RectTransform::Of(element).Rect().Center());
  }
  /// A tap on the element named `name`, then `settle` frames.
  void Click(std::string_view name, int settle = 2) {
    const engine::Vector2 at = ScreenPoint(Find(name));
    Pointer(PointerStep::Move, at);
    Pointer(PointerStep::Down, at);
    Pointer(PointerStep::Up, at);
    run.Step(settle);
  }
  /// A key pressed for one frame, then `settle` frames.
  void Key(engine::KeyCode key, int settle = 2) {
    pendingKey = key;
    run.Step(1 + settle);
  }
  /// A quick drag across the screen (fractions of the screen), then `settle` frames.
  void Swipe(engine::Vector2 from, engine::Vector2 to, int settle = 2) {
    const engine::Vector2 screen = engine::Input::ScreenSize();
    const int steps = 6;
    Pointer(PointerStep::Move, from * screen);
    Pointer(PointerStep::Down, from * screen);
    for (int i = 1; i <= steps; ++i)
      Pointer(PointerStep::Move, (from + (to - from) * (static_cast<float>(i) / steps)) * screen);
    Pointer(PointerStep::Up, to * screen);
    run.Step(settle);
  }

  enum class PointerStep { None, Down, Move, Up };
  /// One pointer step, delivered in the next frame's input phase as the window would.
  void Pointer(PointerStep step, engine::Vector2 at) {
    pointer = step;
    pointerAt = at;
    run.Step(1);
  }

  CharacterManager& Characters() { return *CharacterManager::Instance(); }
  int Selected() { return Characters().SelectedIndex(); }
  /// Index of the first character whose unlocked state is `unlocked`.
  int FirstWhere(bool unlocked) {
    const auto& list = Characters().Characters();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]->IsUnlocked() == unlocked) return static_cast<int>(i);
    return -1;
  }
  /// Browses with the arrow keys until `index` is selected.
  void BrowseTo(int index, int settle = 30) {
    for (int guard = 0; guard < 40 && Selected() != index; ++guard)
      Key(Selected() < index ? engine::KeyCode::RightArrow : engine::KeyCode::LeftArrow);
    ASSERT_EQ(Selected(), index);
    run.Step(settle);  // the views' show and hide animations
  }
  template <class T>
  T* Active() {
    PanelManager* panels = PanelManager::Instance();
    return panels ? dynamic_cast<T*>(panels->GetActivePanel()) : nullptr;
  }

  testsupport::MainSceneRun run;
  engine::Engine& engine = run.Engine();
  engine::KeyCode pendingKey = engine::KeyCode::None;
  engine::KeyCode heldKey = engine::KeyCode::None;
  PointerStep pointer = PointerStep::None;
  engine::Vector2 pointerAt{0.0f};
};

}  // namespace screenstest
