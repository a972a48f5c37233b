#pragma once
// SplashScreenSettings: the first scene. It shows the version and the splash picture
// that suits the screen, holds the terms-of-use gate on the first launch and, a second
// after it, the notification opt-in prompt; then it loads "Main". Later launches go
// straight on. Return or Space presses the button in front (the gate's Accept, the
// prompt's Allow), Escape declines the prompt.
#include <memory>

#include "engine/core/Component.h"
#include "foundation/ObservablePrefBool.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine
class BetterButton;
class TOS;

class SplashScreenSettings : public engine::Component {
 public:
  static constexpr float aspect18x39 = 0.4615384638309479f;
  static constexpr float aspect1x2 = 0.5f;
  static constexpr float aspect9x16 = 0.5625f;
  static constexpr float aspect3x4 = 0.75f;
  static constexpr const char* PromptDisplayedKey = "Notifications_PromptDisplayed";
  static constexpr const char* MainSceneName = "Main";
  /// Game seconds between the gate closing and the prompt.
  static constexpr double PromptDelay = 1.0;

  enum class Stage { Starting, Gate, Waiting, Prompt, Loading };

  engine::Text* applicationVersionText = nullptr;
  engine::SceneObject* imageiPad = nullptr;
  engine::SceneObject* imageiPhone = nullptr;
  engine::SceneObject* imageAndroid = nullptr;
  TOS* tos = nullptr;
  engine::SceneObject* notificationsPrompt = nullptr;
  BetterButton* confirmNotificationsButton = nullptr;
  BetterButton* declineNotificationsButton = nullptr;

  /// Does a screen of `aspect` (width / height) show the tall (iPhone) picture: nearer to
  /// 1:2 than to 9:16 (exactly halfway shows the Android one).
  static bool UsesTallImage(float aspect);

  void ConfirmNotificationsPressed();
  void DeclineNotificationsPressed();
  /// Hides the prompt and starts loading "Main".
  void LoadGame();
  void PostPrivacy() {}

  Stage CurrentStage() const { return stage; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void AfterStart();
  void ShowPrompt();

  Stage stage = Stage::Starting;
  std::unique_ptr<ObservablePrefBool> notifactionsPromptDisplayed;
  double waitUntil = 0.0;
  int framesToLoad = -1;
};
