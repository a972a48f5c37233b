#pragma once
// UIBlocker: a full-screen catcher that swallows every touch while its object is on
// (the main menu switches it on while it scrolls to a car). Off when its scene starts.
#include "engine/core/SceneObject.h"
#include "foundation/Singleton.h"

class UIBlocker : public Singleton<UIBlocker> {
 public:
  bool IsEnabled() const;
  void Enable(bool enable);
  /// Off when its scene starts, unless someone switched it already.
  void Start() override {
    if (!switched) GetSceneObject().SetActive(false);
  }

 private:
  bool switched = false;
};
