#include "play/SwipeManager.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"

void SwipeManager::OnBeginDrag(engine::Vector2 pointer) {
  swipeActive = false;
  lastPosition = pointer;
}

void SwipeManager::OnDrag(engine::Vector2 pointer) { position = pointer; }

void SwipeManager::OnEndDrag(engine::Vector2 pointer) { position = pointer; }

void SwipeManager::Update() {
  // A press begins a drag where it lands (and drags there too, so the stroke measures
  // from the press and never from where the previous stroke ended).
  const engine::Vector2 pointer = engine::Input::PointerPosition();
  if (engine::Input::PointerDown()) {
    OnBeginDrag(pointer);
    OnDrag(pointer);
  } else if (engine::Input::PointerUp()) {
    OnEndDrag(pointer);
  } else if (engine::Input::PointerHeld()) {
    OnDrag(pointer);
  }
  // Desktop displays often report no density; 160 dpi keeps mouse drags swiping.
  const float dpi = engine::Input::ScreenDpi();
  Recognize(engine::Time::DeltaTime(), dpi > 0.0f ? dpi : FallbackDpi);
}

float SwipeManager::SkewedAngle(engine::Vector2 delta) {
  const float degrees = std::atan2(delta.x, delta.y) * 57.29577951308232f;
  return std::fmod(degrees + 360.0f - 18.0f, 360.0f);
}

int SwipeManager::DirectionIndexOf(engine::Vector2 delta) {
  // nearbyint rounds halves to even under the default rounding mode.
  const int index = static_cast<int>(std::nearbyint(SkewedAngle(delta) / 90.0f));
  return index & 3;
}

void SwipeManager::Recognize(float deltaTime, float dpi) {
  // Screen pixels grow downwards; strokes are measured with y up.
  const engine::Vector2 moved = position - lastPosition;
  const engine::Vector2 delta(moved.x, -moved.y);
  lastPosition = position;

  const float speed = std::sqrt(delta.x * delta.x + delta.y * delta.y) / dpi / deltaTime;
  if (!std::isfinite(speed)) return;
  const float angle = SkewedAngle(delta);

  if (swipeActive) {
    const float bend = 180.0f - std::fabs(std::fabs(angle - swipeActivatedAngle) - 180.0f);
    swipeActive = speed > swipeDeactivateSpeed && bend < swipeRemainActiveAngle;
  }
  if (speed >= swipeActivateSpeed && !swipeActive) {
    swipeActive = true;
    swipeActivatedAngle = angle;
    OnSwipe.Invoke(::Point::Direction(static_cast<int>(std::nearbyint(angle / 90.0f)) & 3));
  }
}
