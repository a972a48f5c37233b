#pragma once
// LocalNotifications: the device's local-notification service. Notifications are
// scheduled by id (one per id: scheduling an id again replaces it), kept in the
// preference store so a restart keeps them, and delivered when the wall clock reaches
// them while the game runs, through a NotificationBackend. A click on a delivered one
// is handed to the clicked handler. The badge is a count the window shows in its title.
//
// Delivering after the game has quit would need a per-user timer service; the game
// does not start one. A one-off reminder that fell due while the game was closed is
// dropped at the next launch (the player is back), a repeating one waits for its next time.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/platform/NotificationBackend.h"

namespace engine {

class LocalNotifications {
 public:
  /// Preference keys of the schedule, the enabled switch and the badge.
  static constexpr const char* ScheduleKey = "BW_LocalNotifications_schedule";
  static constexpr const char* EnabledKey = "BW_LocalNotifications_enabled";
  static constexpr const char* BadgeKey = "BW_LocalNotifications_badge";

  struct Scheduled {
    int id = 0;
    std::string title, text;
    WallClock::TimePoint due{};
    std::int64_t intervalSeconds = 0;  ///< 0: once
  };
  using ClickedHandler = std::function<void(int id, const std::string& text)>;

  /// The service; made on first use with the desktop backend (headless: recording).
  static LocalNotifications& Instance();
  /// Puts a service with `backend` in place (tests); null: the default again on next use.
  static void Use(std::unique_ptr<NotificationBackend> backend);
  /// Headless runs record instead of showing anything (set before first use).
  static void SetHeadless(bool headless);
  /// Has the service been made (nothing to deliver otherwise).
  static bool Exists();
  static void Shutdown();

  explicit LocalNotifications(std::unique_ptr<NotificationBackend> backend);

  /// Reads the kept schedule; ids are the caller's (never made up here).
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  bool AreNotificationsEnabled() const;
  void SetNotificationsEnabled(bool enabled);
  int Badge() const;
  void SetBadge(int count);
  /// Heard whenever the badge changes (the window title shows it).
  void SetBadgeChanged(std::function<void(int)> handler) { badgeChanged_ = std::move(handler); }
  void SetClickedHandler(ClickedHandler handler) { clicked_ = std::move(handler); }
  /// Heard on every click before the clicked handler: the window comes to the front.
  void SetActivatedHandler(std::function<void()> handler) { activated_ = std::move(handler); }

  void ScheduleOnce(std::int64_t delaySeconds, std::string_view title, std::string_view text, int id);
  void ScheduleRepeating(std::int64_t firstDelaySeconds, std::int64_t intervalSeconds, std::string_view title,
                         std::string_view text, int id);
  void Cancel(int id);
  void CancelAll();

  /// Delivers what is due and dispatches clicks (once a frame).
  void Update();

  const std::vector<Scheduled>& Schedule() const { return schedule_; }
  NotificationBackend& Backend() { return *backend_; }

 private:
  /// The entry of `id`, reused if there is one, else a recycled or new one at the end.
  Scheduled& EntryFor(int id);
  /// Takes entry `index` off the schedule, keeping its text buffers for a later one.
  void RemoveAt(std::size_t index);
  void Save();
  void Load();
  void OnBackendClick(int id);

  std::unique_ptr<NotificationBackend> backend_;
  std::vector<Scheduled> schedule_;
  std::vector<Scheduled> spare_;  // removed entries, whose strings keep their buffers
  // The last delivered notifications (id and text) a click can name, oldest overwritten.
  struct Delivered {
    int id = 0;
    std::string text;
  };
  std::vector<Delivered> delivered_;
  std::size_t nextDelivered_ = 0;
  std::string saved_;  // the schedule's stored text, built in place
  ClickedHandler clicked_;
  std::function<void(int)> badgeChanged_;
  std::function<void()> activated_;
  bool initialized_ = false;
  bool recording_ = false;
};

}  // namespace engine
