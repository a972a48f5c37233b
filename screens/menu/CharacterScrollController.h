#pragma once
// CharacterScrollController: the main menu's strip of cars, one item per character in
// display order, each showing the car's portrait (grey with a padlock while locked).
// The selected item is framed; the strip glides to it as the player browses.
#include <functional>
#include <vector>

#include "screens/framework/ScrollController.h"

class CarContent;
class CharacterObject;

class CharacterScrollController : public ScrollController {
 public:
  /// The item of the selected character.
  int LastPosition() const { return lastPosition; }
  const std::vector<CarContent*>& CarContentList() const { return carContentList; }

  void PopulateItems() override;
  void UpdateItems() override;
  void AddItem() override;
  /// Glides to `position` and frames its item. With `onComplete` (a reveal), a car
  /// still below level 2 keeps showing locked until RevealSelected.
  void ScrollToItem(int position, std::function<void()> onComplete = nullptr) override;
  /// The item at the selection shows its character's true state (framed when unlocked).
  void RevealSelected();
  /// Refreshes every item's locked state.
  void ForceUpdate() { UpdateItems(); }
  /// The CarContent of item `index`, or null.
  CarContent* GetCarContentAtIndex(int index) const;
  /// Item `index` shows `character`'s portrait and state.
  void ConfigureCharacter(int index, CharacterObject& character);

  void Awake() override;
  void Start() override;

 private:
  CarContent* carContent = nullptr;
  std::vector<CarContent*> carContentList;
  int lastPosition = 0;
};
