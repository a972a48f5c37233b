/*
 * Binds a button to a named boolean: a click writes the value, and the observer call, not the
 * click, changes the images, so a change made elsewhere shows too.
 */
#include "screens/framework/ObservableToggleButton.h"

#include <exception>

#include "engine/core/SceneObject.h"
#include "foundation/BWLog.h"

void ObservableToggleButton::Start() {
  try {
    isChecked = &Observable<bool>::Find(observableTarget);
  } catch (const std::exception& e) {
    // a name that reaches no boolean: the toggle says so and stays inert
    Brindlewick::BWLog::LogError("ObservableToggleButton on " + GetSceneObject().Name() + ": " + e.what());
    return;
  }
  isChecked->AddObserver(this, &ObservableToggleButton::OnCheckedChanged);
  // Called once by hand to show the current value before any change.
  OnCheckedChanged();
}

void ObservableToggleButton::OnDestroy() {
  // Null when the name was not found, as nothing was observed then.
  if (isChecked) isChecked->RemoveObserver(this, &ObservableToggleButton::OnCheckedChanged);
  isChecked = nullptr;
}

void ObservableToggleButton::OnCheckedChanged() {
  const bool on = isChecked && isChecked->Value();
  if (enabledSprite) enabledSprite->SetActive(on);
  if (disabledSprite) disabledSprite->SetActive(!on);
}

void ObservableToggleButton::OnClick() {
  // Without a bound value the button still plays its click.
  if (isChecked) isChecked->SetValue(!isChecked->Value());
  PlayClick();
}
