/*
 * Gives the settings pages one set of named switches, each forwarded to the service that owns the
 * setting, and keeps a global interface lock with a list of exempt objects. Initialize publishes
 * the switches in the ObservableRegistry, where toggles look them up by name, and Deinitialize
 * withdraws them. The lock is static state that both of them reset, and it has no effect until
 * Initialize has run.
 */
#include "screens/settings/SettingsController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "foundation/ObservableRegistry.h"
#include "services/accessibility/AccessibilitySettings.h"
#include "services/audio/BWAudioManager.h"
#include "services/notifications/BWNotificationManager.h"

ObservablePrefBool& SettingsController::MusicEnabled() { return Brindlewick::BWAudioManager::MusicEnabled(); }
ObservablePrefBool& SettingsController::SoundEnabled() { return Brindlewick::BWAudioManager::SoundEffectsEnabled(); }
ObservablePrefBool& SettingsController::NotificationsEnabled() {
  return Brindlewick::BWNotificationManager::NotificationOptIn();
}

ObservablePrefBool& SettingsController::ReducedMotion() { return AccessibilitySettings::ReducedMotion(); }
ObservablePrefBool& SettingsController::ColourBlindPalette() { return AccessibilitySettings::ColourBlindPalette(); }
ObservablePrefBool& SettingsController::HoldToSteer() { return AccessibilitySettings::HoldToSteer(); }

void SettingsController::Initialize() {
  unlockedUI.clear();
  isUILocked = false;
  initialized = true;
  // A toggle's target is this name, a dot and a property name, as in
  // "SettingsController.HoldToSteer", so renaming a property means changing the layouts' strings
  // too. The accessors are static, which is why the lambdas ignore the instance they get.
  ObservableRegistry::Register<SettingsController>("SettingsController", "SettingsController")
      .Property("MusicEnabled", [](SettingsController&) -> ObservablePrefBool& { return MusicEnabled(); })
      .Property("SoundEnabled", [](SettingsController&) -> ObservablePrefBool& { return SoundEnabled(); })
      .Property("NotificationsEnabled",
                [](SettingsController&) -> ObservablePrefBool& { return NotificationsEnabled(); })
      .Property("ReducedMotion", [](SettingsController&) -> ObservablePrefBool& { return ReducedMotion(); })
      .Property("ColourBlindPalette", [](SettingsController&) -> ObservablePrefBool& { return ColourBlindPalette(); })
      .Property("HoldToSteer", [](SettingsController&) -> ObservablePrefBool& { return HoldToSteer(); });
}

void SettingsController::Deinitialize() {
  initialized = false;
  isUILocked = false;
  unlockedUI.clear();
  ObservableRegistry::Unregister("SettingsController");
}

// Each call replaces the former exemptions instead of adding to them. Locks are not counted
// either: one UnlockUI ends the lock however often it was set. A pointer to an empty list also
// locks everything, but without the log line.
void SettingsController::LockUI(const std::vector<const engine::Object*>* exceptions) {
  isUILocked = true;
  unlockedUI.clear();
  if (exceptions) unlockedUI = *exceptions;
  else engine::Log::Info("All UI locked!");
}

void SettingsController::LockUI(const engine::Object* exception) {
  // A local list is enough, because the other overload copies its contents.
  const std::vector<const engine::Object*> one{exception};
  LockUI(&one);
}

void SettingsController::UnlockUI() {
  isUILocked = false;
  unlockedUI.clear();
}

bool SettingsController::IsUILocked(const engine::Object* other) {
  if (!initialized || !isUILocked) return false;
  // Exemption goes by address alone: after LockUI(&a) the answer is false for `a` and true for any
  // other object, including a child of `a`.
  return std::find(unlockedUI.begin(), unlockedUI.end(), other) == unlockedUI.end();
}
