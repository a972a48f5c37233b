#include "engine/platform/PlatformLifecycle.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RemoteSettings.h"

namespace engine {

PlatformLifecycle& PlatformLifecycle::Install() {
  if (auto* existing = Engine::Current().FindFirst<PlatformLifecycle>()) return *existing;
  SceneObject& object = SceneObject::Create("PlatformLifecycle");
  SceneObject::DontDestroyOnLoad(object);
  return object.AddComponent<PlatformLifecycle>();
}

void PlatformLifecycle::Start() { RemoteSettings::Instance().Refresh(); }

void PlatformLifecycle::OnApplicationPause(bool paused) {
  if (paused) {
    if (PreferenceStore::SharedIsOpen()) PreferenceStore::Shared().Checkpoint();
  } else {
    RemoteSettings::Instance().Refresh();
  }
}

}  // namespace engine
