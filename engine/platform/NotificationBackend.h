#pragma once
// NotificationBackend: what puts a due notification in front of the player. The desktop
// one goes through the session's notification server (libnotify over D-Bus); without a
// session bus, or in a headless run, a recording one keeps what would have been shown.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class NotificationBackend {
 public:
  /// Called (on the main thread, from Poll) with the id of a notification the player clicked.
  using ClickHandler = std::function<void(int id)>;

  virtual ~NotificationBackend() = default;
  /// Shows a notification; false when the server refused it (logged by the caller).
  virtual bool Show(int id, const std::string& title, const std::string& text) = 0;
  /// Takes a shown notification away again (cancelled), if it is still up.
  virtual void Withdraw(int id) = 0;
  /// Dispatches the server's signals (clicks) waiting for the main thread.
  virtual void Poll() {}
  /// "libnotify" or "recording".
  virtual const char* Name() const = 0;
  void SetClickHandler(ClickHandler handler) { onClick_ = std::move(handler); }

  /// The desktop backend when a session bus and a notification server answer; else null
  /// with `why` saying what is missing.
  static std::unique_ptr<NotificationBackend> CreateDesktop(const std::string& appName, std::string& why);

 protected:
  ClickHandler onClick_;
};

/// Keeps every notification it is asked to show (headless runs, no session bus, tests).
class RecordingNotificationBackend : public NotificationBackend {
 public:
  struct Shown {
    int id;
    std::string title, text;
  };
  RecordingNotificationBackend() {
    // Entries with room for their texts, so recording a delivery in play allocates nothing.
    shown.reserve(KeptRoom);
    withdrawn.reserve(KeptRoom);
    spare_.resize(KeptRoom);
    for (Shown& s : spare_) {
      s.title.reserve(48);
      s.text.reserve(160);
    }
  }
  bool Show(int id, const std::string& title, const std::string& text) override {
    if (spare_.empty()) {
      shown.push_back({id, title, text});
    } else {
      shown.push_back(std::move(spare_.back()));
      spare_.pop_back();
      shown.back().id = id;
      shown.back().title.assign(title);
      shown.back().text.assign(text);
    }
    return true;
  }
  void Withdraw(int id) override { withdrawn.push_back(id); }
  const char* Name() const override { return "recording"; }
  /// The player clicks notification `id` (tests).
  void Click(int id) {
    if (onClick_) onClick_(id);
  }

  std::vector<Shown> shown;
  std::vector<int> withdrawn;

 private:
  static constexpr std::size_t KeptRoom = 32;
  std::vector<Shown> spare_;
};

}  // namespace engine
