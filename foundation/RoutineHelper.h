#pragma once
// RoutineHelper: a persistent component made on first use, on which code that is not
// itself a scene component (audio fades, for one) runs its routines.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routines.h"

class RoutineHelper : public engine::Component {
 public:
  /// The helper; made (on an object named "RoutineHelper" that survives scene changes)
  /// when it does not exist yet or was destroyed.
  static RoutineHelper& Instance();
  /// Starts `routine` on the helper.
  static engine::RoutineHandle StartRoutine(engine::Routine routine);
  /// A step that completes once `time` seconds of real time have passed (whatever the
  /// time scale); 0 or less completes at once.
  static engine::WaitRealSeconds WaitForRealSeconds(float time) { return engine::WaitRealSeconds{time}; }

 private:
  static inline engine::Handle<RoutineHelper> _instance;
};
