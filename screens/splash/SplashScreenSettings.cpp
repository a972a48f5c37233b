/*
 * Runs the launch as a small state machine held in `stage`, moved on by button listeners and by
 * Update. Start picks the picture, then either opens the terms gate or goes directly to
 * AfterStart, which the gate's OnClose also calls. AfterStart chooses between a short frame
 * countdown and the delayed notification prompt, and both branches end in LoadGame. The stage also
 * makes the prompt's handlers ignore presses that come at the wrong moment.
 */
#include "screens/splash/SplashScreenSettings.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "screens/framework/BetterButton.h"
#include "screens/splash/TOS.h"
#include "services/notifications/BWNotificationManager.h"
#include "services/accessibility/KeyBindings.h"

bool SplashScreenSettings::UsesTallImage(float aspect) {
  // The switch-over lies midway, at 0.53125: 1170 by 2532 gives about 0.462 and picks the tall
  // picture, while 3:4 is 0.25 from 1:2 but 0.1875 from 9:16 and does not.
  return std::fabs(aspect - aspect1x2) < std::fabs(aspect - aspect9x16);
}

void SplashScreenSettings::Awake() {
  if (applicationVersionText) applicationVersionText->SetText("Version: " + engine::Application::Version());
  if (confirmNotificationsButton)
    confirmNotificationsButton->OnClickHandler().AddListener(this, &SplashScreenSettings::ConfirmNotificationsPressed);
  if (declineNotificationsButton)
    declineNotificationsButton->OnClickHandler().AddListener(this, &SplashScreenSettings::DeclineNotificationsPressed);
}

void SplashScreenSettings::Start() {
  if (imageiPad) imageiPad->SetActive(false);
  const engine::Vector2 screen = engine::Input::ScreenSize();
  // A zero width or height has no usable ratio, so it counts as 9:16 and gets the Android picture.
  const float aspect = screen.x > 0.0f && screen.y > 0.0f ? screen.x / screen.y : aspect9x16;
  const bool tall = UsesTallImage(aspect);
  if (imageiPhone) imageiPhone->SetActive(tall);
  if (imageAndroid) imageAndroid->SetActive(!tall);
  if (notificationsPrompt) notificationsPrompt->SetActive(false);

  if (TOS::Accepted() || !tos) {
    if (tos) tos->GetSceneObject().SetActive(false);
    AfterStart();
    return;
  }
  stage = Stage::Gate;
  tos->OnClose.AddListener(this, &SplashScreenSettings::AfterStart);
  tos->GetSceneObject().SetActive(true);
}

void SplashScreenSettings::AfterStart() {
  // ShowPrompt dereferences this pointer unchecked, which holds because AfterStart alone sets
  // Stage::Waiting, the stage ShowPrompt is called from.
  notifactionsPromptDisplayed = std::make_unique<ObservablePrefBool>(PromptDisplayedKey, false);
  if (notifactionsPromptDisplayed->Value()) {
    stage = Stage::Waiting;
    // Update lowers 1 to 0 on its first pass and loads on the second, when it finds 0; the default
    // of -1 selects the timer instead.
    framesToLoad = 1;  // one frame, then on
    return;
  }
  // The manager exists before the prompt, so the answer reaches an initialised service.
  if (!Brindlewick::BWNotificationManager::Instance()) Brindlewick::BWNotificationManager::CreateInstance();
  stage = Stage::Waiting;
  waitUntil = engine::Time::TimeSinceStart() + PromptDelay;
}

void SplashScreenSettings::ShowPrompt() {
  stage = Stage::Prompt;
  if (notificationsPrompt) notificationsPrompt->SetActive(true);
  // Set when the prompt appears, not when it is answered, so quitting without an answer still
  // counts as having been asked.
  notifactionsPromptDisplayed->SetValue(true);
}

void SplashScreenSettings::Update() {
  const bool confirm = KeyBindings::Down(InputAction::Confirm);
  switch (stage) {
    case Stage::Gate:
      if (confirm && tos && tos->acceptButton) tos->acceptButton->OnClick();
      break;
    case Stage::Waiting:
      if (framesToLoad >= 0) {
        if (framesToLoad-- == 0) LoadGame();
      } else if (engine::Time::TimeSinceStart() >= waitUntil - 1e-9) {
        ShowPrompt();
      }
      break;
    case Stage::Prompt:
      if (confirm && confirmNotificationsButton) confirmNotificationsButton->OnClick();
      else if (KeyBindings::Down(InputAction::Back) && declineNotificationsButton)
        declineNotificationsButton->OnClick();
      break;
    case Stage::Starting:
    case Stage::Loading: break;
  }
}

void SplashScreenSettings::ConfirmNotificationsPressed() {
  // The listener is attached from Awake on, so this drops presses before the prompt and repeats
  // after LoadGame has changed the stage.
  if (stage != Stage::Prompt) return;
  Brindlewick::BWNotificationManager::NotificationOptIn().SetValue(true);
  LoadGame();
}

void SplashScreenSettings::DeclineNotificationsPressed() {
  if (stage != Stage::Prompt) return;
  Brindlewick::BWNotificationManager::NotificationOptIn().SetValue(false);
  LoadGame();
}

void SplashScreenSettings::LoadGame() {
  if (stage == Stage::Loading) return;
  stage = Stage::Loading;
  if (notificationsPrompt) notificationsPrompt->SetActive(false);
  engine::Scenes::LoadAsync(MainSceneName);
}
