#pragma once
// SettingsController: the settings screen's switches under one roof, so the settings screen's
// toggles can name them ("SettingsController.MusicEnabled" and friends), and a simple
// global lock of the interface with a few objects exempt.
#include <vector>

#include "foundation/ObservablePrefBool.h"
#include "foundation/Singleton.h"

namespace engine {
class Object;
}

class SettingsController : public Singleton<SettingsController> {
 public:
  static ObservablePrefBool& MusicEnabled();
  static ObservablePrefBool& SoundEnabled();
  static ObservablePrefBool& NotificationsEnabled();
  /// The accessibility switches (AccessibilitySettings).
  static ObservablePrefBool& ReducedMotion();
  static ObservablePrefBool& ColourBlindPalette();
  static ObservablePrefBool& HoldToSteer();

  /// Locks the interface but for `exceptions`; with none given, logs "All UI locked!".
  static void LockUI(const std::vector<const engine::Object*>* exceptions = nullptr);
  static void LockUI(const engine::Object* exception);
  static void UnlockUI();
  /// Locked for `other`: false when the lock is off (or no controller initialized),
  /// otherwise true unless `other` is exempt.
  static bool IsUILocked(const engine::Object* other);

 protected:
  void Initialize() override;
  void Deinitialize() override;

 private:
  static inline std::vector<const engine::Object*> unlockedUI;
  static inline bool isUILocked = false;
  static inline bool initialized = false;
};
