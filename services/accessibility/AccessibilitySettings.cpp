/*
 * Holds the stored switches in one static State, tied to a component on a persistent scene object.
 * The accessors go through S(), which runs Init first, so values load on first use and load again
 * after the holder has gone. Observers push text size and reduced motion to the engine when they
 * change; the other two switches have no observer here.
 */
#include "services/accessibility/AccessibilitySettings.h"

#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CameraBrain.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "foundation/BWPlayerPrefs.h"
#include "foundation/Observable.h"
#include "services/accessibility/AccessibilityTuning.h"
#include "services/accessibility/KeyBindings.h"

namespace {

struct State {
  engine::Handle<AccessibilitySettings> holder;
  std::unique_ptr<ObservablePrefBool> reducedMotion;
  std::unique_ptr<ObservablePrefBool> colourBlindPalette;
  std::unique_ptr<ObservablePrefInt> textSize;
  std::unique_ptr<ObservablePrefBool> holdToSteer;
};

std::unique_ptr<State>& Slot() {
  static std::unique_ptr<State> state;
  return state;
}

}  // namespace

void AccessibilitySettings::Init() {
  // A filled slot is not enough: if its holder no longer exists, the state is rebuilt.
  if (Slot() && Slot()->holder.Get()) return;
  Slot() = std::make_unique<State>();
  State& s = *Slot();
  Brindlewick::BWPlayerPrefs::Init();
  engine::SceneObject& object = engine::SceneObject::Create("AccessibilitySettings");
  engine::SceneObject::DontDestroyOnLoad(object);
  // Must be set before the Apply calls below. They read their values through S(), which calls Init
  // again, and that nested call returns early only because the holder is found.
  s.holder = engine::Handle<AccessibilitySettings>(&object.AddComponent<AccessibilitySettings>());
  s.reducedMotion = std::make_unique<ObservablePrefBool>(REDUCED_MOTION_KEY, false);
  s.colourBlindPalette = std::make_unique<ObservablePrefBool>(COLOUR_BLIND_PALETTE_KEY, false);
  s.textSize = std::make_unique<ObservablePrefInt>(TEXT_SIZE_KEY, 0);
  s.holdToSteer = std::make_unique<ObservablePrefBool>(HOLD_TO_STEER_KEY, false);
  KeyBindings::Reload();
  s.textSize->AddObserver(ValueChangedEvent(&AccessibilitySettings::ApplyTextSize));
  s.reducedMotion->AddObserver(ValueChangedEvent(&AccessibilitySettings::ApplyMotion));
  // Brings the engine in line with the loaded values without waiting for a change.
  ApplyTextSize();
  ApplyMotion();
}

namespace {
State& S() {
  AccessibilitySettings::Init();
  return *Slot();
}
}  // namespace

ObservablePrefBool& AccessibilitySettings::ReducedMotion() { return *S().reducedMotion; }
ObservablePrefBool& AccessibilitySettings::ColourBlindPalette() { return *S().colourBlindPalette; }
ObservablePrefInt& AccessibilitySettings::TextSize() { return *S().textSize; }
ObservablePrefBool& AccessibilitySettings::HoldToSteer() { return *S().holdToSteer; }

// With the default scales, choice 1 gives 1.25, while -1 or 3 falls back to the first entry.
float AccessibilitySettings::TextScaleOf(int choice) {
  const auto& scales = AccessibilityTuning::Get().textScales;
  return choice >= 0 && choice < TextSizeCount ? scales[static_cast<std::size_t>(choice)] : scales[0];
}

void AccessibilitySettings::ApplyTextSize() { engine::Text::SetSizeScale(TextScaleOf(TextSize().Value())); }

// Every shake, punch and camera blend asks the engine, so one switch reaches them all.
void AccessibilitySettings::ApplyMotion() {
  engine::Tweens::SetShakesEnabled(MotionAllowed());
  engine::CameraBrain::SetBlendsEnabled(MotionAllowed());
}

// Only the current holder clears the state, so an older component destroyed late leaves its
// successor alone. The engine values are set directly because the Apply functions would call Init
// and create a new holder during the teardown.
void AccessibilitySettings::OnDestroy() {
  // The engine goes: the next one loads the values again (maybe from another profile).
  if (Slot() && Slot()->holder.Get() == this) {
    Slot().reset();
    engine::Text::SetSizeScale(1.0f);
    engine::Tweens::SetShakesEnabled(true);
    engine::CameraBrain::SetBlendsEnabled(true);
  }
}
