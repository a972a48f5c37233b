/*
 * Turns changes of a component's enabled switch into OnEnable and OnDisable and reports them to
 * the engine, which does the stepping. While the owner is inactive or the component has not
 * awoken, only the flag changes.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
  // The engine's lists hold raw pointers, so they must forget this one before its memory goes.
  if (Engine::Exists()) Engine::Current().OnComponentFreed(*this);
}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && owner_ && owner_->ActiveInHierarchy() && awoken_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || !owner_->ActiveInHierarchy() || !awoken_) return;
  Engine& engine = Engine::Current();
  if (enabled) {
    if (!onEnableCalled_) {
      onEnableCalled_ = true;
      OnEnable();
      engine.ComponentEnabled(*this);
    }
  } else if (onEnableCalled_) {
    onEnableCalled_ = false;
    // Raised before OnDisable, so the hook already sees the new count.
    ++disableCount_;
    engine.ComponentDisabled(*this);
    OnDisable();
  }
}

// The base steps take the component off its list: only overriding components are stepped.
void Component::Update() { wantsUpdate_ = false; }
void Component::LateUpdate() { wantsLateUpdate_ = false; }

}  // namespace engine
