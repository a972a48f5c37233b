#pragma once
// UIBlocker: a full-screen catcher that swallows every touch while its object is on
// (the main menu switches it on while it scrolls to a car). Off when its scene starts.
#include "foundation/Singleton.h"

class UIBlocker : public Singleton<UIBlocker> {
 public:
  bool IsEnabled() const;
  void Enable(bool enable);
  void Start() override { Enable(false); }
};
