#pragma once
// TestAdPanel: the full-screen "ad" of the local test network, a screen of the game on
// top of all the others. It opens when the ad service starts a test ad, counts the ad's
// length down in real time (game time is stopped meanwhile) and ends the ad: watched
// when the count reaches zero, aborted when the player closes it early (the close box or
// the back key). While it is up, the screens under it take no keys or touches. Nothing
// in it comes from outside the game.
#include "screens/framework/Panel.h"

namespace engine {
class RectTransform;
class TestAdNetwork;
class Text;
}  // namespace engine
class BetterButton;

class TestAdPanel : public Panel {
 public:
  // ---- scene data (set by the layout) ----
  engine::Text* countdownText = nullptr;
  engine::Text* secondsText = nullptr;
  engine::RectTransform* progressFill = nullptr;
  float progressWidth = 0.0f;
  BetterButton* closeButton = nullptr;

  TestAdPanel();
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  /// The back key closes the ad early, as the close box does.
  void OnBackButtonPressed() override { ClosePressed(); }
  /// Hidden by anything else (a reset of the screens): the ad ends unwatched.
  void OnHide() override;

  bool IsShowing() const { return network != nullptr; }
  /// Seconds of the ad still to watch.
  float Remaining() const { return remaining; }
  /// The close box: ends the ad early (aborted, no reward).
  void ClosePressed();

 private:
  void Present(engine::TestAdNetwork& ad);
  void ShowRemaining();
  void Finish(bool watched);
  /// Is the ad this screen shows still playing on a network the service holds.
  bool AdStillShows() const;

  engine::TestAdNetwork* network = nullptr;
  float length = 0.0f;
  float remaining = 0.0f;
  int shownSeconds = -1;
};
