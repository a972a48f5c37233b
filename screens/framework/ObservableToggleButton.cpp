#include "screens/framework/ObservableToggleButton.h"

#include "engine/core/SceneObject.h"

void ObservableToggleButton::Start() {
  isChecked = &Observable<bool>::Find(observableTarget);
  isChecked->AddObserver(this, &ObservableToggleButton::OnCheckedChanged);
  OnCheckedChanged();
}

void ObservableToggleButton::OnDestroy() {
  if (isChecked) isChecked->RemoveObserver(this, &ObservableToggleButton::OnCheckedChanged);
  isChecked = nullptr;
}

void ObservableToggleButton::OnCheckedChanged() {
  const bool on = isChecked && isChecked->Value();
  if (enabledSprite) enabledSprite->SetActive(on);
  if (disabledSprite) disabledSprite->SetActive(!on);
}

void ObservableToggleButton::OnClick() {
  if (isChecked) isChecked->SetValue(!isChecked->Value());
  PlayClick();
}
