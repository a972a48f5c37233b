#include "screens/framework/StarRating.h"

#include "engine/core/SceneObject.h"

void StarRating::Awake() {
  stars.clear();
  engine::SceneObject& self = GetSceneObject();
  for (std::size_t i = 0; i < self.ChildCount(); ++i) {
    engine::SceneObject& slot = self.Child(i);
    // a slot is the dim star with the lit one over it
    if (slot.ChildCount() > 1) stars.push_back(&slot.Child(1));
  }
}

void StarRating::SetStarRating(int value) {
  rating = value;
  for (std::size_t i = 0; i < stars.size(); ++i) stars[i]->SetActive(static_cast<int>(i) < value);
}
