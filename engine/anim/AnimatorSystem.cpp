/*
 * Registers a per-frame callback with the current engine and steps the listed animators from it. A
 * removal in the middle of that walk only blanks the slot, so indexes stay valid, and the blanks
 * are erased once the walk ends.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

AnimatorSystem::AnimatorSystem() {
  engine_ = &Engine::Current();
  systemId_ = engine_->AddSystem(FramePhase::Animation, 0, [this] { Update(); });
}

AnimatorSystem::~AnimatorSystem() { engine_->RemoveSystem(systemId_); }

void AnimatorSystem::Add(Animator& animator) { animators_.push_back(&animator); }

void AnimatorSystem::Remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  // Erasing during the walk would shift later animators down: with i at 1, the one in slot 2 would
  // move to 1 and miss its step.
  if (walking_) {
    *it = nullptr;  // compacted after the walk
    holes_ = true;
  } else {
    animators_.erase(it);
  }
}

void AnimatorSystem::Update() {
  const TimeState& time = engine_->Time();
  walking_ = true;
  // Animators enabled during the walk start stepping next frame.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i];
    if (!a || !a->IsActiveAndEnabled()) continue;
    a->Step(a->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
  }
  walking_ = false;
  if (holes_) {
    std::erase(animators_, nullptr);
    holes_ = false;
  }
}

}  // namespace engine
