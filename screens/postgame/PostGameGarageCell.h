#pragma once
// PostGameGarageCell: the way to the gacha. It tells how many coins the next draw still
// needs ("40 to go!") or, with enough for one, that a draw is ready and makes the garage
// button pulse; it follows the balance while the screen is open. The garage button
// goes back to the menu state and on to the gacha screen.
#include "screens/postgame/PostGameCell.h"

class BetterButton;
namespace engine {
class Text;
}

class PostGameGarageCell : public PostGameCell {
 public:
  /// The content groups, in order.
  enum GroupNames : int { Ready = 0, NeedCoins = 1 };

  // ---- scene settings ----
  engine::Text* coinsRequiredText = nullptr;
  BetterButton* garageButton = nullptr;

  ~PostGameGarageCell() override;

  /// The garage button: tutorial trigger, the menu state, the gacha screen.
  void GarageButtonPressed();
  /// The tutorial's highlight: the garage button pulses while `highlight` is set.
  void ForceHighlightGarageButton(bool highlight);
  /// Shows Ready (and pulses the button) from one draw's price up, else the coins to go.
  void CalculateGarageStatus(bool firstCheck);

  bool ShouldHideCompletely() override { return false; }

 protected:
  void Init() override;
  void PrepareCell() override;

 private:
  void CoinAmountChanged();

  bool observingCoins = false;
};
