#pragma once
// TestAdPanel: the full-screen "ad" of the local test network, drawn by the game over
// everything else. It shows when the ad service starts a test ad, counts the ad's length
// down in real time (game time is stopped meanwhile) and ends the ad: watched when the
// count reaches zero, aborted when the player closes it early. Nothing in it comes from
// outside the game.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class SceneObject;
class TestAdNetwork;
class Text;
}  // namespace engine
class BetterButton;

class TestAdPanel : public engine::Component {
 public:
  // ---- scene data (set by the layout) ----
  engine::SceneObject* content = nullptr;  ///< everything shown; inactive while no ad plays
  engine::Text* countdownText = nullptr;
  engine::Text* secondsText = nullptr;
  engine::RectTransform* progressFill = nullptr;
  float progressWidth = 0.0f;
  BetterButton* closeButton = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  bool IsShowing() const { return network != nullptr; }
  /// Seconds of the ad still to watch.
  float Remaining() const { return remaining; }
  /// The close button: ends the ad early (aborted, no reward).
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
