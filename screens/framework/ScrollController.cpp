/*
 * Works out where the strip must stand to centre an item, and moves it there by tween or at once.
 * OnEnable sets the side padding that TargetPosition later reads, and CenteredItem runs the same
 * sum backwards. Awake has to find the content's rect first, because scrolling, snapping and
 * CenteredItem give up without it.
 */
#include "screens/framework/ScrollController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "progression/CharacterManager.h"

namespace {

int CharacterCount() {
  CharacterManager* characters = CharacterManager::Instance();
  return characters ? static_cast<int>(characters->Characters().size()) : 0;
}

}  // namespace

void ScrollController::Awake() {
  if (content) contentRectTransform = &engine::RectTransform::Of(content->GetSceneObject());
}

void ScrollController::OnEnable() {
  if (content) {
    // Room on both sides so the first and the last item can stand in the centre.
    const float side = std::trunc((ViewWidth() - ItemWidth()) * 0.5f);
    engine::HorizontalLayoutGroup::Padding padding = content->GetPadding();
    padding.left = side;
    padding.right = side;
    content->SetPadding(padding);
  }
  if (IsPopulated()) UpdateItems();
}

bool ScrollController::IsPopulated() const {
  // Without a CharacterManager the expected count is 0, so an empty strip then counts as
  // populated.
  return content && static_cast<int>(content->GetSceneObject().ChildCount()) == CharacterCount();
}

float ScrollController::ItemWidth() const {
  return contentItem ? engine::RectTransform::Of(*contentItem).SizeDelta().x : 0.0f;
}

float ScrollController::ViewWidth() const { return viewPort ? viewPort->Size().x : 0.0f; }

float ScrollController::TargetPosition(int position) const {
  if (!content) return 0.0f;
  // Items are laid out left to right at equal width: the centre of item i, from the
  // strip's left edge, is fixed by the padding and the spacing alone.
  const float width = ItemWidth();
  // With a 1000 wide view, 300 wide items, 20 spacing and 350 padding, item 2 has its centre at
  // 350 + 2 * 320 + 150 = 1140, so the strip goes to 500 - 1140 = -640.
  const float centre =
      content->GetPadding().left + static_cast<float>(position) * (width + content->Spacing()) + width * 0.5f;
  return ViewWidth() * 0.5f - centre;
}

int ScrollController::CenteredItem() const {
  if (!content || !contentRectTransform) return 0;
  const float step = ItemWidth() + content->Spacing();
  if (step <= 0.0f) return 0;
  // In that example item 0 wants position 0, so a strip at -640 gives 640 / 320 = item 2. The
  // index is not clamped to the item count.
  const float offset = TargetPosition(0) - contentRectTransform->AnchoredPosition().x;
  return static_cast<int>(std::lround(offset / step));
}

void ScrollController::ScrollToItem(int position, std::function<void()> onComplete) {
  if (!contentRectTransform) return;
  engine::Tweens::Kill(contentRectTransform);
  const engine::Vector2 at = contentRectTransform->AnchoredPosition();
  scrollTween = contentRectTransform->DoAnchorPos({TargetPosition(position), at.y}, ScrollTime).SetUpdate(true);
  if (onComplete) scrollTween.OnComplete(std::move(onComplete));
}

void ScrollController::SnapToItem(int position) {
  if (!contentRectTransform) return;
  // A glide still running would go on moving the strip away from the snapped position.
  engine::Tweens::Kill(contentRectTransform);
  const engine::Vector2 at = contentRectTransform->AnchoredPosition();
  contentRectTransform->SetAnchoredPosition({TargetPosition(position), at.y});
}
