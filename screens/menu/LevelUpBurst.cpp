/*
 * Spreads the object's children evenly around a circle, moving them outwards and fading the group
 * until Duration has passed.
 */
#include "screens/menu/LevelUpBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

void LevelUpBurst::Update() {
  elapsed += engine::Time::UnscaledDeltaTime();
  const float t = std::min(1.0f, elapsed / Duration);
  const float out = 1.0f - (1.0f - t) * (1.0f - t);  // fast, then slowing down
  engine::SceneObject& self = GetSceneObject();
  const std::size_t count = self.ChildCount();
  for (std::size_t i = 0; i < count; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    // Stars with an odd index stop at 0.7 of Reach, 266 units instead of 380, which gives two
    // rings.
    const float radius = Reach * out * (i % 2 == 0 ? 1.0f : 0.7f);
    engine::RectTransform::Of(self.Child(i)).SetAnchoredPosition({std::cos(angle) * radius, std::sin(angle) * radius});
  }
  if (group) group->SetAlpha(1.0f - t);
}
