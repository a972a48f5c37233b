#include "foundation/RoutineHelper.h"

#include "engine/core/SceneObject.h"

RoutineHelper& RoutineHelper::Instance() {
  RoutineHelper* helper = _instance.Get();
  // One marked for destruction would end every routine started on it: make a new one.
  if (helper == nullptr || helper->IsDestroyPending() || helper->GetSceneObject().IsDestroyPending()) {
    engine::SceneObject& object = engine::SceneObject::Create("RoutineHelper");
    helper = &object.AddComponent<RoutineHelper>();
    engine::SceneObject::DontDestroyOnLoad(object);
    _instance = engine::Handle<RoutineHelper>(helper);
  }
  return *helper;
}

engine::RoutineHandle RoutineHelper::StartRoutine(engine::Routine routine) {
  return engine::Routines::Start(Instance(), std::move(routine));
}
