#pragma once
// AnimatorSystem: the engine service that steps every enabled Animator once a frame in
// the animation phase, in the order they were enabled. Internal to engine/anim.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animator;

class AnimatorSystem : public Service {
 public:
  AnimatorSystem();
  ~AnimatorSystem() override;

  void Add(Animator& animator);
  void Remove(Animator& animator);

 private:
  void Update();

  Engine* engine_ = nullptr;
  int systemId_ = 0;
  std::vector<Animator*> animators_;  // null where one left during a walk
  bool walking_ = false;
  bool holes_ = false;
};

}  // namespace engine
