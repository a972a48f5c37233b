#pragma once
// PostGameCell: one reward row of the post-game screen. A cell decides for itself
// whether it shows (ShouldHideCompletely) and what it shows: its content groups are
// alternative contents (the gift ready, the countdown, ...), one at a time, each with
// an animator that plays "Show" / "Hide" (or their instant forms) when the cell
// switches between them. The post-game screen prepares its cells each time it opens.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

class PostGameCell : public engine::Component {
 public:
  /// Every gift is doubled up by this bonus (the coin doubler is always on).
  static constexpr int CoinDoublerBonus = 30;

  // ---- scene settings ----
  /// One animator a content group, in the order of the cell's group names.
  std::vector<engine::Animator*> contentGroups;

  /// Runs Init the first time only.
  void Initialize();
  /// Shows content group `index` (hiding the current one), animated or at once. Asking
  /// again for the group already shown does nothing, except the first time after the
  /// cell was switched on.
  void SelectContentGroup(int index, bool instant);
  int CurrentContentGroupIndex() const { return currentContentGroupIndex; }
  /// Where coin storms from this cell fly to (the screen's coin counter).
  engine::SceneObject* CoinStormTarget() const { return coinStormTarget; }
  void SetCoinStormTarget(engine::SceneObject* target) { coinStormTarget = target; }

  /// Whether the cell stays off this time (asked after Initialize, before it shows).
  virtual bool ShouldHideCompletely() = 0;

  void OnEnable() override;

 protected:
  /// Once, before first use.
  virtual void Init() = 0;
  /// Each time the cell is switched on, after every content group was hidden at once.
  virtual void PrepareCell() = 0;

 private:
  int currentContentGroupIndex = 0;
  engine::SceneObject* coinStormTarget = nullptr;
  bool firstGroupSelected = false;
  bool initialized = false;
};
