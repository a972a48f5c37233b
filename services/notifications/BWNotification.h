#pragma once
// BWNotification: one local notification: its text (or a localization term), id, first
// delay and repeat interval. Authored ones are assets under assets/Notifications/
// (scheduled afresh at every launch when resetOnLaunch is set); screens construct
// one-off ones at run time, with plain text or a localization term.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/notifications/NotificationID.h"

namespace Brindlewick {

class BWNotification {
 public:
  BWNotification() = default;
  /// A run-time notification, never reset on launch: `text` is a localization term when
  /// `localized`, else plain text.
  BWNotification(std::string text, NotificationID id, int firstTriggerInSeconds, int intervalSeconds = 0,
                 bool localized = false);

  /// The text to show: looked up in the localization table when IsLocalized.
  const std::string& Text() const;
  bool IsLocalized() const { return isLocalized; }
  /// Always empty: every notification shows the game's fixed title.
  std::string Title() const { return {}; }
  NotificationID Id() const { return id; }
  int TimeUntilNotification() const { return timeUntilNotification; }
  bool ResetOnLaunch() const { return resetOnLaunch; }
  int TimeInterval() const { return timeInterval; }
  bool IsRepeating() const { return timeInterval > 0; }
  const std::string& RawText() const { return text; }

  /// Reads one asset; null with a log line naming the file and what is wrong.
  static std::unique_ptr<BWNotification> Parse(const std::string& json, const std::string& source);
  /// Every asset under assets/Notifications/, in file-name order.
  static std::vector<std::unique_ptr<BWNotification>> LoadAll();

  std::string text;
  bool isLocalized = false;
  NotificationID id = NotificationID::Default;
  int timeUntilNotification = 0;
  bool resetOnLaunch = false;
  int timeInterval = 0;
};

/// The notification whose click opened the game.
struct OpenedNotification {
  std::string text;
  NotificationID Id = NotificationID::Default;
};

/// Hears the notifications received while the game ran, once per run.
class BWNotificationListener {
 public:
  virtual ~BWNotificationListener() = default;
  virtual void OnNotificationReceived(NotificationID notification) = 0;
};

}  // namespace Brindlewick
