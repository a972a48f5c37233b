#pragma once
// PostGamePanel: the screen after a run: the run's score and the best score, a column
// of reward cells (the free gift, the way to the gacha) and Play for the next run. The
// rows animate in from the top, one after another: the score row, then each cell that
// shows. The tutorial can force the next gift's amount, highlight the garage button and
// take Play away until it is done with the screen. Return or Space press Play.
#include <vector>

#include "screens/framework/Panel.h"

class BetterButton;
class PostGameCell;
namespace engine {
class Animator;
class SceneObject;
class Text;
}  // namespace engine

class PostGamePanel : public Panel {
 public:
  /// The gift the tutorial's first claim pays.
  static constexpr int FreeCoinsAmount = 120;

  // ---- scene settings ----
  engine::Animator* scoreRowAnimator = nullptr;
  /// The reward cells, top to bottom.
  std::vector<PostGameCell*> cells;
  engine::Text* scoreText = nullptr;
  engine::Text* bestScoreText = nullptr;
  /// The coin counter coin storms fly to.
  engine::SceneObject* coinBar = nullptr;
  BetterButton* playButton = nullptr;

  PostGamePanel() { HideWithAnimation = true; }

  /// Play: the screen goes and the next run starts behind the doors.
  void PlayButtonPressed();
  /// The back key plays on, but only while Play is there to press.
  void OnBackButtonPressed() override;
  /// Tutorial: the next gift pays FreeCoinsAmount, and no Play until it is claimed.
  void ConfigureForFreeCoins();
  /// Tutorial: the garage button pulses, and no Play.
  void ConfigureForForcedGarage();
  /// Back to normal: Play shows, no forced highlight.
  void ConfigureForNormal();

  /// Panel set-up, and the report's reward figures (see the README's report section).
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  /// The cells' saved values and observers, made with the scene.
  void PrepareAhead() override;
  void OnEnable() override;
  /// Return or Space press Play, as on the main menu.
  void Update() override;

 private:
  /// Play's listener, bound once: ahead with the scene, or at Start for a panel no
  /// manager prepared.
  void BindPlayButton();
  bool playBound = false;
  void SetPlayButtonShown(bool shown);

  int reportWriter = -1;
};
