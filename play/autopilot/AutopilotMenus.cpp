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
constexpr std::string_view GachaScreen = "GachaPurchasePanel";
constexpr std::string_view BuyButton = "GachaBuyButton";
constexpr std::string_view GachaBackButton = "GachaBackButton";
constexpr std::string_view TapHint = "TapText";  // shown once the doors are open on the pieces

// The elements once found, so a frame on a screen searches nothing (a search of the
// scene allocates).
struct Known {
  std::string_view name;
  engine::Handle<engine::SceneObject> object;
};
Known known[] = {{PostGameScreen, {}}, {ClaimButton, {}}, {GarageReady, {}},     {GarageButton, {}}, {PlayButton, {}},
                 {GachaScreen, {}},    {BuyButton, {}},   {GachaBackButton, {}}, {TapHint, {}}};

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
  bought = false;
  piecesTapped = 0;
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

// ---------------------------------------------------------------------------------
// the gacha screen
// ---------------------------------------------------------------------------------

bool AutopilotMenus::GachaShowing() { return Showing(GachaScreen) != nullptr; }

engine::SceneObject* AutopilotMenus::GachaPiece(std::string_view name) {
  // The puzzle boards have slots of the same names: the pieces are the machine's.
  engine::SceneObject* screen = Showing(GachaScreen);
  engine::SceneObject* machine = screen ? screen->FindChild("Machine") : nullptr;
  engine::SceneObject* piece = machine ? machine->FindChild(name) : nullptr;
  return piece && piece->ActiveInHierarchy() ? piece : nullptr;
}

void AutopilotMenus::GachaFrame() {
  if (!GachaShowing()) {
    Reset();
    return;
  }
  if (engine::SceneObject* target = tapping.Get()) {
    if (Tap(*target)) busy = target->Name() == BuyButton ? DoorFrames : FlipFrames;
    return;
  }
  if (settle < SettleFrames) {
    ++settle;
    return;
  }
  if (busy > 0) {
    --busy;
    return;
  }
  if (!bought) {
    if (engine::SceneObject* buy = Showing(BuyButton); Pressable(buy)) {
      bought = true;
      Tap(*buy);
    }
    return;
  }
  if (!Showing(TapHint)) {
    // The buy was refused (too few coins after all): leave.
    if (piecesTapped == 0)
      if (engine::SceneObject* back = Showing(GachaBackButton); Pressable(back)) Tap(*back);
    return;
  }
  if (piecesTapped < 2)
    if (engine::SceneObject* piece = GachaPiece(piecesTapped == 0 ? "Piece1" : "Piece2")) {
      ++piecesTapped;
      Tap(*piece);
    }
  // Then the screen plays out and its doors bring the menu back.
}
