/*
 * Keeps one CarContent per character, at the same index as in CharacterManager's list, and tracks
 * the selected one in lastPosition. Awake registers the scene's own item as index 0, PopulateItems
 * clones it for the remaining characters, and Start scrolls to the selection at the end of the
 * frame. ScrollToItem moves the selection; when given a callback it can leave a car drawn as
 * locked until RevealSelected draws its real state.
 */
#include "screens/menu/CharacterScrollController.h"

#include "engine/core/SceneObject.h"
#include "engine/routine/Routines.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "progression/CarContent.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "screens/menu/CarItemView.h"

namespace {

// Holds a handle rather than a pointer, so a strip destroyed before the frame ends is skipped.
engine::Routine AtEndOfFrame(engine::Handle<CharacterScrollController> strip) {
  co_await engine::EndOfFrame{};
  if (CharacterScrollController* s = strip.Get()) {
    if (CharacterManager* characters = CharacterManager::Instance()) s->ScrollToItem(characters->SelectedIndex());
  }
}

}  // namespace

void CharacterScrollController::Awake() {
  ScrollController::Awake();
  carContent = contentItem ? contentItem->GetComponent<CarContent>() : nullptr;
  // Cleared first, so waking again cannot register the scene's item twice.
  carContentList.clear();
  if (carContent) carContentList.push_back(carContent);
}

void CharacterScrollController::Start() {
  PopulateItems();
  // Once the layout has settled this frame, the strip stands on the selected car.
  engine::Routines::Start(*this, AtEndOfFrame(engine::Handle<CharacterScrollController>(this)));
}

void CharacterScrollController::AddItem() {
  if (!contentItem || !content) return;
  engine::SceneObject& copy = engine::SceneObject::Instantiate(*contentItem, &content->GetSceneObject());
  if (CarContent* c = copy.GetComponent<CarContent>()) carContentList.push_back(c);
}

void CharacterScrollController::PopulateItems() {
  CharacterManager* characters = CharacterManager::Instance();
  if (!characters) return;
  const auto& list = characters->Characters();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // With five characters and one registered item, four copies are made; a later call finds all
    // five and only configures them again.
    if (i >= carContentList.size()) AddItem();
    ConfigureCharacter(static_cast<int>(i), *list[i]);
  }
}

void CharacterScrollController::ConfigureCharacter(int index, CharacterObject& character) {
  CarContent* item = GetCarContentAtIndex(index);
  if (!item) return;
  item->SetSprite(character.Icon());
  if (CarItemView* view = item->GetSceneObject().GetComponent<CarItemView>(); view && view->portrait) {
    const engine::TextIcon* icon = engine::SpriteRegistry::Find(character.Icon());
    view->portrait->SetSprite(icon ? icon->sprite : nullptr);
    // no picture (a headless game): the car's paint colour stands in
    view->portrait->SetColor(icon && icon->sprite ? engine::Color::White() : character.Look().bodyColor);
  }
  // SetState takes true for locked, hence the negation.
  item->SetState(!character.IsUnlocked());
  if (index == lastPosition) item->Select();
  else item->Deselect();
}

void CharacterScrollController::UpdateItems() {
  CharacterManager* characters = CharacterManager::Instance();
  if (!characters) return;
  const auto& list = characters->Characters();
  // Stops at the shorter list: this refresh neither creates items nor moves the selection.
  for (std::size_t i = 0; i < list.size() && i < carContentList.size(); ++i)
    carContentList[i]->SetState(!list[i]->IsUnlocked());
}

void CharacterScrollController::ScrollToItem(int position, std::function<void()> onComplete) {
  if (!IsPopulated()) PopulateItems();
  if (CarContent* previous = GetCarContentAtIndex(lastPosition)) previous->Deselect();
  // Read before the move below, which leaves the callback in an unspecified state.
  const bool reveal = static_cast<bool>(onComplete);
  ScrollController::ScrollToItem(position, std::move(onComplete));
  CarContent* target = GetCarContentAtIndex(position);
  // Level 1 is below 2, so that car is drawn locked; a car rising to level 2 was owned already and
  // keeps its look.
  if (reveal && target) {
    CharacterManager* characters = CharacterManager::Instance();
    const auto& list = characters->Characters();
    // a fresh unlock shows locked until the reveal
    if (position < static_cast<int>(list.size()) && list[static_cast<std::size_t>(position)]->Level().Value() < 2)
      target->SetState(true);
  }
  if (target) target->Select();
  lastPosition = position;
}

void CharacterScrollController::RevealSelected() {
  CharacterManager* characters = CharacterManager::Instance();
  // lastPosition may lie outside the items, for ScrollToItem stores whatever it is given; the
  // lookup then returns null and nothing changes.
  CarContent* item = GetCarContentAtIndex(lastPosition);
  if (!characters || !item) return;
  const auto& list = characters->Characters();
  if (lastPosition >= static_cast<int>(list.size())) return;
  const bool unlocked = list[static_cast<std::size_t>(lastPosition)]->IsUnlocked();
  item->SetState(!unlocked);
  if (unlocked) item->Select();
}

CarContent* CharacterScrollController::GetCarContentAtIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(carContentList.size())) return nullptr;
  return carContentList[static_cast<std::size_t>(index)];
}
