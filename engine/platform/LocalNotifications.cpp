#include "engine/platform/LocalNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {
namespace {

std::unique_ptr<LocalNotifications> g_service;
bool g_headless = false;

PreferenceStore* Store() { return PreferenceStore::SharedIsOpen() ? &PreferenceStore::Shared() : nullptr; }

std::unique_ptr<NotificationBackend> DefaultBackend() {
  if (!g_headless) {
    std::string why;
    if (auto desktop = NotificationBackend::CreateDesktop("Zippity", why)) return desktop;
    Log::Info("Notifications are kept, not shown: " + why);
  } else {
    Log::Info("Notifications are kept, not shown: a headless run");
  }
  return std::make_unique<RecordingNotificationBackend>();
}

}  // namespace

LocalNotifications& LocalNotifications::Instance() {
  if (!g_service) g_service = std::make_unique<LocalNotifications>(DefaultBackend());
  return *g_service;
}

void LocalNotifications::Use(std::unique_ptr<NotificationBackend> backend) {
  g_service = backend ? std::make_unique<LocalNotifications>(std::move(backend)) : nullptr;
}

bool LocalNotifications::Exists() { return g_service != nullptr; }

void LocalNotifications::SetHeadless(bool headless) { g_headless = headless; }

void LocalNotifications::Shutdown() { g_service.reset(); }

LocalNotifications::LocalNotifications(std::unique_ptr<NotificationBackend> backend) : backend_(std::move(backend)) {
  recording_ = std::string(backend_->Name()) == "recording";
  backend_->SetClickHandler([this](int id) { OnBackendClick(id); });
}

void LocalNotifications::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  Load();
}

bool LocalNotifications::AreNotificationsEnabled() const {
  PreferenceStore* store = Store();
  return store ? store->GetInt(EnabledKey, 1) != 0 : true;
}

void LocalNotifications::SetNotificationsEnabled(bool enabled) {
  if (PreferenceStore* store = Store()) store->SetInt(EnabledKey, enabled ? 1 : 0);
}

int LocalNotifications::Badge() const {
  PreferenceStore* store = Store();
  return store ? store->GetInt(BadgeKey, 0) : 0;
}

void LocalNotifications::SetBadge(int count) {
  count = std::max(count, 0);
  const bool changed = count != Badge();
  if (PreferenceStore* store = Store()) store->SetInt(BadgeKey, count);
  if (changed && badgeChanged_) badgeChanged_(count);
}

void LocalNotifications::ScheduleOnce(std::int64_t delaySeconds, const std::string& title, const std::string& text,
                                      int id) {
  ScheduleRepeating(delaySeconds, 0, title, text, id);
}

void LocalNotifications::ScheduleRepeating(std::int64_t firstDelaySeconds, std::int64_t intervalSeconds,
                                           const std::string& title, const std::string& text, int id) {
  Scheduled entry;
  entry.id = id;
  entry.title = title;
  entry.text = text;
  entry.due = WallClock::Now() + std::chrono::seconds(std::max<std::int64_t>(firstDelaySeconds, 0));
  entry.intervalSeconds = std::max<std::int64_t>(intervalSeconds, 0);
  Add(std::move(entry));
  if (recording_) Report::Add("notifications.scheduled");
}

void LocalNotifications::Add(Scheduled entry) {
  std::erase_if(schedule_, [&](const Scheduled& s) { return s.id == entry.id; });
  schedule_.push_back(std::move(entry));
  Save();
}

void LocalNotifications::Cancel(int id) {
  const auto removed = std::erase_if(schedule_, [&](const Scheduled& s) { return s.id == id; });
  backend_->Withdraw(id);
  if (removed) {
    Save();
    if (recording_) Report::Add("notifications.cancelled");
  }
}

void LocalNotifications::CancelAll() {
  for (const Scheduled& s : schedule_) backend_->Withdraw(s.id);
  if (recording_) Report::Add("notifications.cancelled", static_cast<long long>(schedule_.size()));
  schedule_.clear();
  Save();
}

void LocalNotifications::Update() {
  backend_->Poll();
  if (schedule_.empty()) return;
  const WallClock::TimePoint now = WallClock::Now();
  bool changed = false;
  for (std::size_t i = 0; i < schedule_.size();) {
    Scheduled& s = schedule_[i];
    if (now < s.due) {  // a clock set back only makes the wait longer
      ++i;
      continue;
    }
    if (backend_->Show(s.id, s.title, s.text)) {
      delivered_.emplace_back(s.id, s.text);
      if (recording_) Report::Add("notifications.delivered");
    } else {
      Log::Warning("A notification could not be shown (id " + std::to_string(s.id) + ")");
    }
    changed = true;
    if (s.intervalSeconds > 0) {
      // missed repeats (the game was closed) are not delivered one after another
      const auto interval = std::chrono::seconds(s.intervalSeconds);
      while (s.due <= now) s.due += interval;
      ++i;
    } else {
      schedule_.erase(schedule_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (changed) Save();
}

void LocalNotifications::OnBackendClick(int id) {
  std::string text;
  for (auto it = delivered_.rbegin(); it != delivered_.rend(); ++it)
    if (it->first == id) {
      text = it->second;
      break;
    }
  if (recording_) Report::Add("notifications.clicked");
  if (activated_) activated_();
  if (clicked_) clicked_(id, text);
}

// The schedule as JSON text: [{"id":2,"title":"..","text":"..","due":<µs since 1970>,"interval":0}, ...]
void LocalNotifications::Save() const {
  PreferenceStore* store = Store();
  if (!store) return;
  nlohmann::json list = nlohmann::json::array();
  for (const Scheduled& s : schedule_)
    list.push_back({{"id", s.id},
                    {"title", s.title},
                    {"text", s.text},
                    {"due", s.due.time_since_epoch().count()},
                    {"interval", s.intervalSeconds}});
  store->SetString(ScheduleKey, list.dump());
}

void LocalNotifications::Load() {
  PreferenceStore* store = Store();
  if (!store) return;
  const std::string text = store->GetString(ScheduleKey, "");
  if (text.empty()) return;
  nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) {
    Log::Warning(std::string("The kept notification schedule (") + ScheduleKey + ") is unreadable: it starts empty");
    return;
  }
  for (const auto& item : list) {
    if (!item.is_object() || !item.contains("id") || !item["id"].is_number_integer() || !item.contains("due") ||
        !item["due"].is_number_integer()) {
      Log::Warning("A kept notification without an id or a due time was skipped");
      continue;
    }
    Scheduled s;
    s.id = item["id"].get<int>();
    s.title = item.value("title", std::string());
    s.text = item.value("text", std::string());
    s.due = WallClock::TimePoint(WallClock::Duration(item["due"].get<long long>()));
    s.intervalSeconds = std::max<std::int64_t>(item.value("interval", std::int64_t{0}), 0);
    std::erase_if(schedule_, [&](const Scheduled& k) { return k.id == s.id; });
    schedule_.push_back(std::move(s));
  }
  // What fell due while the game was closed would only tell the player, now back, to
  // come back: a one-off one is dropped, a repeating one waits for its next time.
  const WallClock::TimePoint now = WallClock::Now();
  std::erase_if(schedule_, [&](const Scheduled& s) { return s.intervalSeconds <= 0 && s.due <= now; });
  for (Scheduled& s : schedule_)
    while (s.due <= now) s.due += std::chrono::seconds(s.intervalSeconds);
  Save();
}

}  // namespace engine
