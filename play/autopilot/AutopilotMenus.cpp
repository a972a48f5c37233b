#include "play/autopilot/AutopilotMenus.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

// The screens' elements, by the names their layouts give them.
constexpr std::string_view PostGameScreen = "PostGamePanel";
constexpr std::string_view ClaimButton = "ClaimGiftButton";
constexpr std::string_view GarageReady = "GarageReady";
constexpr std::string_view GarageButton = "PostGameGarageButton";
constexpr std::string_view PlayButton = "PostGamePlayButton";

// The elements once found, so a frame on a screen searches nothing (a search of the
// scene allocates).
struct Known {
  std::string_view name;
  engine::Handle<engine::SceneObject> object;
};
Known known[] = {{PostGameScreen, {}}, {ClaimButton, {}}, {GarageReady, {}}, {GarageButton, {}}, {PlayButton, {}}};

engine::SceneObject* Find(std::string_view name) {
  for (Known& k : known) {
    if (k.name != name) continue;
    if (engine::SceneObject* o = k.object.Get()) return o;
    engine::SceneObject* o = engine::Engine::Current().FindObject(name);
    k.object = engine::Handle<engine::SceneObject>(o);
    return o;
  }
  return engine::Engine::Current().FindObject(name);
}

engine::Vector2 ScreenCentre(engine::SceneObject& element) {
  const engine::Canvas* canvas = element.Root().GetComponent<engine::Canvas>();
  const engine::Vector2 centre = engine::RectTransform::Of(element).Rect().Center();
  return canvas ? canvas->CanvasToScreen(centre) : centre;
}

}  // namespace

engine::SceneObject* AutopilotMenus::Showing(std::string_view name) {
  engine::SceneObject* o = Find(name);
  return o && o->ActiveInHierarchy() ? o : nullptr;
}

bool AutopilotMenus::Pressable(engine::SceneObject* button) {
  if (!button || !button->ActiveInHierarchy()) return false;
  // A button shows its state through its animator's looks.
  const engine::Animator* looks = button->GetComponent<engine::Animator>();
  return !looks || (!looks->GetBool("Disabled") && !looks->GetBool("Hidden"));
}

bool AutopilotMenus::ContentShowing(std::string_view group) {
  engine::SceneObject* o = Showing(group);
  engine::SceneObject* content = o ? o->FindChild("Content") : nullptr;
  return content && content->ActiveInHierarchy();
}

bool AutopilotMenus::PostGameShowing() { return Showing(PostGameScreen) != nullptr; }

void AutopilotMenus::Reset() {
  settle = 0;
  busy = 0;
  tapFrame = -1;
  tapping.Reset();
}

bool AutopilotMenus::Tap(engine::SceneObject& element) {
  if (tapping.Get() != &element) {
    tapping = engine::Handle<engine::SceneObject>(&element);
    tapAt = ScreenCentre(element);
    tapFrame = 0;
  }
  // Over the button, down, up: one step a frame, as a finger would.
  switch (tapFrame++) {
    case 0: engine::Input::MovePointer(tapAt); return false;
    case 1: engine::Input::SetPointer(true, tapAt); return false;
    default:
      engine::Input::SetPointer(false, tapAt);
      tapping.Reset();
      tapFrame = -1;
      return true;
  }
}

AutopilotMenus::Step AutopilotMenus::PostGameFrame() {
  if (!PostGameShowing()) {
    Reset();
    return Step::Waiting;
  }
  if (engine::SceneObject* target = tapping.Get()) {
    if (!Tap(*target)) return Step::Waiting;
    if (target->Name() == ClaimButton) {
      busy = ClaimFrames;
      return Step::Waiting;
    }
    Reset();
    return target->Name() == GarageButton ? Step::PressedGarage : Step::PressedPlay;
  }
  if (settle < SettleFrames) {
    ++settle;
    return Step::Waiting;
  }
  if (busy > 0) {
    --busy;
    return Step::Waiting;
  }
  if (engine::SceneObject* claim = Showing(ClaimButton); Pressable(claim)) {
    Tap(*claim);
    return Step::Waiting;
  }
  // Without Play (the tutorial points at the garage), the garage button is the way on.
  engine::SceneObject* play = Showing(PlayButton);
  if ((UseGarage && ContentShowing(GarageReady)) || !play)
    if (engine::SceneObject* garage = Showing(GarageButton); Pressable(garage)) {
      Tap(*garage);
      return Step::Waiting;
    }
  if (Pressable(play)) Tap(*play);
  return Step::Waiting;
}
