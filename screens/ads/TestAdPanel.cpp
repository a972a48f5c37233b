#include "screens/ads/TestAdPanel.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/platform/TestAdNetwork.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/framework/BetterButton.h"
#include "services/ads/BWAdManager.h"

TestAdPanel::TestAdPanel() {
  // Stacked over everything: the screens under it hide and take no input until it closes.
  panelShowType = PanelShowType::Normal;
  PauseTime = true;
  HideWithAnimation = false;
}

void TestAdPanel::Awake() {
  Panel::Awake();
  Brindlewick::BWAdManager::OnShowTestAd().AddListener(this, &TestAdPanel::Present);
  if (closeButton) closeButton->OnClickHandler().AddListener(this, &TestAdPanel::ClosePressed);
}

void TestAdPanel::OnDestroy() {
  Brindlewick::BWAdManager::OnShowTestAd().RemoveListener(this, &TestAdPanel::Present);
  // The screen going away mid-ad (the scene unloads): the ad ends unwatched, so game
  // time and sound come back.
  if (AdStillShows()) {
    engine::TestAdNetwork* ad = network;
    network = nullptr;
    ad->Finish(engine::AdNetwork::AdOutcome::Aborted);
  }
  network = nullptr;
  Panel::OnDestroy();
}

bool TestAdPanel::AdStillShows() const {
  if (!network) return false;
  // The service may have ended (and dropped) its networks meanwhile, at quit.
  for (const auto& module : Brindlewick::BWAdManager::Modules())
    if (module.get() == network) return network->State() == engine::AdNetwork::AdState::Showing;
  return false;
}

void TestAdPanel::Present(engine::TestAdNetwork& ad) {
  network = &ad;
  length = ad.AdSeconds();
  remaining = length;
  shownSeconds = -1;
  ShowRemaining();
  Show();
}

void TestAdPanel::Update() {
  if (!network) return;
  if (!AdStillShows()) {  // ended elsewhere
    network = nullptr;
    Close();
    return;
  }
  // Real time: the service stopped game time for the ad.
  remaining -= engine::Time::UnscaledDeltaTime();
  if (remaining <= 0.0f) {
    remaining = 0.0f;
    Finish(true);
    return;
  }
  ShowRemaining();
}

void TestAdPanel::ShowRemaining() {
  if (progressFill) {
    const float done = length > 0.0f ? 1.0f - remaining / length : 1.0f;
    engine::Vector2 size = progressFill->SizeDelta();
    size.x = progressWidth * done;
    progressFill->SetSizeDelta(size);
  }
  const int seconds = static_cast<int>(std::ceil(remaining));
  if (seconds == shownSeconds) return;
  shownSeconds = seconds;
  if (secondsText) secondsText->SetText(std::to_string(seconds));
  if (countdownText) {
    std::string text = engine::Localization::Text("Ads/TestAd/Countdown");
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
    countdownText->SetText(text);
  }
}

void TestAdPanel::ClosePressed() {
  if (AdStillShows()) Finish(false);
}

void TestAdPanel::OnHide() {
  if (AdStillShows()) Finish(false);
}

void TestAdPanel::Finish(bool watched) {
  engine::TestAdNetwork* ad = network;
  network = nullptr;
  // The screens come back first; then the service restores time and sound and tells
  // whoever asked for the ad.
  if (IsBeingPresented()) Close();
  ad->Finish(watched ? engine::AdNetwork::AdOutcome::Completed : engine::AdNetwork::AdOutcome::Aborted);
}
