#include "engine/platform/PlatformLifecycle.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RemoteSettings.h"

namespace engine {

PlatformLifecycle& PlatformLifecycle::Install() {
  if (auto* existing = Engine::Current().FindFirst<PlatformLifecycle>()) return *existing;
  SceneObject& object = SceneObject::Create("PlatformLifecycle");
  SceneObject::DontDestroyOnLoad(object);
  // A frame's persisted changes go to the disk together: handed to the store's writer
  // at the very end of the frame, and waited for at the very start of the next one
  // (done long before, while the frame was drawn and presented). So a kill loses at
  // most the frame that was running; only a disk stalling past the wait limit lets
  // the game go on first.
  Engine& engine = Engine::Current();
  engine.AddSystem(FramePhase::Input, std::numeric_limits<int>::min(), [] {
    if (PreferenceStore::SharedIsOpen()) PreferenceStore::Shared().WaitForWrites(PreferenceStore::FrameStartWaitLimit);
  });
  // Reminders fall due on the wall clock; clicks on shown ones arrive here too.
  engine.AddSystem(FramePhase::Update, 0, [] {
    if (LocalNotifications::Exists()) LocalNotifications::Instance().Update();
  });
  engine.AddSystem(FramePhase::EndOfFrame, std::numeric_limits<int>::max(), [] {
    if (PreferenceStore::SharedIsOpen()) PreferenceStore::Shared().CommitFrame();
  });
  return object.AddComponent<PlatformLifecycle>();
}

void PlatformLifecycle::Start() { RemoteSettings::Instance().Refresh(); }

void PlatformLifecycle::OnApplicationPause(bool paused) {
  AnalyticsService::Instance().OnApplicationPause(paused);  // a long absence begins a new session
  if (paused) {
    if (PreferenceStore::SharedIsOpen()) PreferenceStore::Shared().Checkpoint();
  } else {
    RemoteSettings::Instance().Refresh();
  }
}

}  // namespace engine
