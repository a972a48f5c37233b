#pragma once
// ObservableToggleButton: a button that flips an observable boolean named in the scene
// ("Type.Property", e.g. "BWAudioManager.MusicEnabled") and shows one of two images for
// its value.
#include <string>

#include "foundation/Observable.h"
#include "screens/framework/BetterButton.h"

class ObservableToggleButton : public BetterButton {
 public:
  engine::SceneObject* enabledSprite = nullptr;
  engine::SceneObject* disabledSprite = nullptr;
  std::string observableTarget;

  /// Shows the image that matches the value.
  void OnCheckedChanged();
  /// Flips the value and plays the click (the click listeners do not run).
  void OnClick() override;

  void Start() override;
  void OnDestroy() override;

 private:
  Observable<bool>* isChecked = nullptr;
};
