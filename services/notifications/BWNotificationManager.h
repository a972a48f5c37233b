#pragma once
// BWNotificationManager: schedules the game's local reminders through the device's
// local-notification service. It owns the player's opt-in (persisted), keeps the
// service's enabled state in step with it, cancels everything on opt-out, schedules the
// authored reset-on-launch reminders at every launch, and remembers which notification
// the player clicked to come back.
//
// The splash creates one on the launch that shows the opt-in prompt; the main scene
// holds one as well. Only the first registers (PersistentSingleton); its state is
// static, so it outlives the object only until the next Initialize.
#include <memory>
#include <optional>
#include <vector>

#include "foundation/ObservablePrefBool.h"
#include "foundation/Singleton.h"
#include "services/notifications/BWNotification.h"

namespace Brindlewick {

class BWNotificationManager : public PersistentSingleton<BWNotificationManager> {
 public:
  static constexpr const char* OptInKey = "BW_RegisteredForNotifications";
  /// The title every notification shows.
  static constexpr const char* NotificationTitle = "Pocketfolk: Zippity";

  /// A scene object "BWNotificationManager" with the manager on it, kept across scenes.
  static BWNotificationManager& CreateInstance();
  /// Takes the service, hears its clicks, initializes it, clears the badge and, when
  /// enabled and opted in, schedules the reset-on-launch reminders.
  static void Setup();

  /// The player's opt-in (the settings switch and the splash prompt write it).
  static ObservablePrefBool& NotificationOptIn();
  /// A manager exists, the service is initialised and enabled, and the player opted in.
  static bool IsRegisteredForNotifications();
  /// Schedules `n` (its text localized when it says so) unless not registered.
  static void ScheduleNotification(const BWNotification& n);
  static void ScheduleNotificationsOnLaunch();
  static void SetNotificationsEnabled(bool enabled);
  static void OnNotificationsOptInChanged();
  /// Cancels every scheduled notification, clears the badge, forgets the received ones.
  static void CancelAllNotifications();
  static void CancelNotification(NotificationID id);
  void IncrementBadge();

  static bool ApplicationWasOpenedViaNotification();
  static std::optional<OpenedNotification> LastClickedNotification();
  /// The service's click callback.
  static void OnNotificationClicked(int id, const std::string& text);
  static void OnNotificationsReceived(const std::vector<OpenedNotification>& received);

  void RegisterListener(BWNotificationListener* listener);
  void UnRegisterListener(BWNotificationListener* listener);
  /// Once per run: every received notification to every listener, then forgotten.
  static void UpdateNotificationReceievedListeners();

  /// The authored notifications (loaded by Initialize).
  static const std::vector<std::unique_ptr<BWNotification>>& Notifications();
  static bool Initialised();

 protected:
  void Initialize() override;
  void Deinitialize() override;
};

}  // namespace Brindlewick
