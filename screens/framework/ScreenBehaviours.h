#pragma once
// The screens' animator state behaviours, registered by name for the controllers under
// assets/animations/ui/: "PanelHideBehaviour", "TransitionPanelBehaviour" and
// "RandomAnimationBehaviour".

class ScreenBehaviours {
 public:
  /// Registers every behaviour above; safe to repeat.
  static void Register();
};
