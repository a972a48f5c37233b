/*
 * Keeps a list of pending notifications, writes it whole to the preference store when it changes,
 * and hands entries to a backend once their time has come. Initialize reads the stored list back
 * and has to run before anything is scheduled, because Save puts the list in memory over the
 * stored one. Update drives the rest once a frame: it polls the backend for clicks, then shows
 * what is due and either moves an entry to its next time or takes it off. Shown texts go into a
 * small ring, where a click looks them up by id.
 */
#include "engine/platform/LocalNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {
namespace {

std::unique_ptr<LocalNotifications> g_service;
bool g_headless = false;

// Room kept for this many scheduled entries and remembered deliveries (more still work).
constexpr std::size_t KeptEntries = 16;
constexpr std::size_t KeptDeliveries = 8;

using json_text::AppendInteger;
using json_text::AppendString;

// Null while the shared store is not open; callers then fall back to defaults and keep nothing.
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

// The old service goes with its schedule and handlers, so references from Instance end here and a
// new one needs its own Initialize.
void LocalNotifications::Use(std::unique_ptr<NotificationBackend> backend) {
  g_service = backend ? std::make_unique<LocalNotifications>(std::move(backend)) : nullptr;
}

bool LocalNotifications::Exists() { return g_service != nullptr; }

void LocalNotifications::SetHeadless(bool headless) { g_headless = headless; }

void LocalNotifications::Shutdown() { g_service.reset(); }

LocalNotifications::LocalNotifications(std::unique_ptr<NotificationBackend> backend)
    : backend_(std::move(backend)), delivered_(KeptDeliveries) {
  // Room made up front: scheduling, delivering and saving in play then reuse it.
  schedule_.reserve(KeptEntries);
  spare_.resize(KeptEntries);
  for (Scheduled& s : spare_) {
    s.title.reserve(48);
    s.text.reserve(160);
  }
  saved_.reserve(KeptEntries * 160);
  for (Delivered& d : delivered_) d.text.reserve(160);
  recording_ = std::string(backend_->Name()) == "recording";
  backend_->SetClickHandler([this](int id) { OnBackendClick(id); });
}

void LocalNotifications::Initialize() {
  if (initialized_) return;
  // Set even when Load finds no open store, so the store has to be open before the first call.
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
  // Compared before the write, since Badge reads the store. With no store it reads 0, so any count
  // above 0 is announced.
  const bool changed = count != Badge();
  if (PreferenceStore* store = Store()) store->SetInt(BadgeKey, count);
  if (changed && badgeChanged_) badgeChanged_(count);
}

void LocalNotifications::ScheduleOnce(std::int64_t delaySeconds, std::string_view title, std::string_view text,
                                      int id) {
  ScheduleRepeating(delaySeconds, 0, title, text, id);
}

void LocalNotifications::ScheduleRepeating(std::int64_t firstDelaySeconds, std::int64_t intervalSeconds,
                                           std::string_view title, std::string_view text, int id) {
  Scheduled& entry = EntryFor(id);
  entry.title.assign(title);
  entry.text.assign(text);
  // A negative delay becomes 0, which makes the entry due at once.
  entry.due = WallClock::Now() + std::chrono::seconds(std::max<std::int64_t>(firstDelaySeconds, 0));
  entry.intervalSeconds = std::max<std::int64_t>(intervalSeconds, 0);
  Save();
  if (recording_) Report::Add("notifications.scheduled");
}

// A recycled entry still has its former due time and interval, so the caller has to set every
// field. The reference holds only until schedule_ next grows or shrinks.
LocalNotifications::Scheduled& LocalNotifications::EntryFor(int id) {
  for (Scheduled& s : schedule_)
    if (s.id == id) return s;
  if (spare_.empty()) schedule_.emplace_back();
  else {
    schedule_.push_back(std::move(spare_.back()));
    spare_.pop_back();
  }
  schedule_.back().id = id;
  return schedule_.back();
}

void LocalNotifications::RemoveAt(std::size_t index) {
  spare_.push_back(std::move(schedule_[index]));
  schedule_.erase(schedule_.begin() + static_cast<std::ptrdiff_t>(index));
}

void LocalNotifications::Cancel(int id) {
  bool removed = false;
  for (std::size_t i = 0; i < schedule_.size(); ++i)
    if (schedule_[i].id == id) {
      RemoveAt(i);
      removed = true;
      break;
    }
  // Done even when nothing was scheduled: a one-off already delivered has left schedule_ but may
  // still be on screen.
  backend_->Withdraw(id);
  if (removed) {
    Save();
    if (recording_) Report::Add("notifications.cancelled");
  }
}

void LocalNotifications::CancelAll() {
  for (const Scheduled& s : schedule_) backend_->Withdraw(s.id);
  if (recording_) Report::Add("notifications.cancelled", static_cast<long long>(schedule_.size()));
  while (!schedule_.empty()) RemoveAt(schedule_.size() - 1);
  Save();
}

void LocalNotifications::Update() {
  // Clicks come first, so a handler that schedules or cancels has finished before the loop below
  // walks schedule_.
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
      Delivered& d = delivered_[nextDelivered_];
      nextDelivered_ = (nextDelivered_ + 1) % delivered_.size();
      d.id = s.id;
      d.text.assign(s.text);
      if (recording_) Report::Add("notifications.delivered");
    } else {
      Log::Warning("A notification could not be shown (id " + std::to_string(s.id) + ")");
    }
    // Set for a refused notification too: it is not retried, but moves on like a shown one.
    changed = true;
    // An interval of 60 due at 100 and met at 250 steps over 160 and 220 to 280. A one-off is
    // removed without raising i, as the next entry slides into its place.
    if (s.intervalSeconds > 0) {
      // missed repeats (the game was closed) are not delivered one after another
      const auto interval = std::chrono::seconds(s.intervalSeconds);
      while (s.due <= now) s.due += interval;
      ++i;
    } else {
      RemoveAt(i);
    }
  }
  if (changed) Save();
}

void LocalNotifications::OnBackendClick(int id) {
  std::string text;
  // newest first: an id delivered again names its latest text
  for (std::size_t back = 1; back <= delivered_.size(); ++back) {
    // Adding the size keeps the unsigned subtraction from wrapping: with 8 slots and
    // nextDelivered_ at 2, the search runs through slots 1, 0, 7, 6 and so on.
    const Delivered& d = delivered_[(nextDelivered_ + delivered_.size() - back) % delivered_.size()];
    // Unused slots have id 0 and no text, so the text check keeps them from answering for a real
    // id 0.
    if (d.id == id && !d.text.empty()) {
      text = d.text;
      break;
    }
  }
  if (recording_) Report::Add("notifications.clicked");
  if (activated_) activated_();
  if (clicked_) clicked_(id, text);
}

// The schedule as JSON text: [{"due":<µs since 1970>,"id":2,"interval":0,"text":"..","title":".."}, ...].
// Written by hand into a kept buffer, so a change in the middle of a frame (a claimed
// gift, a delivered reminder) builds no document and, once the buffer has grown to the
// schedule's size, touches no heap.
void LocalNotifications::Save() {
  PreferenceStore* store = Store();
  if (!store) return;
  saved_.clear();
  saved_.push_back('[');
  for (const Scheduled& s : schedule_) {
    // Only the opening bracket is there before the first entry, so that one gets no comma.
    if (saved_.size() > 1) saved_.push_back(',');
    saved_.append("{\"due\":");
    AppendInteger(saved_, s.due.time_since_epoch().count());
    saved_.append(",\"id\":");
    AppendInteger(saved_, s.id);
    saved_.append(",\"interval\":");
    AppendInteger(saved_, s.intervalSeconds);
    saved_.append(",\"text\":");
    AppendString(saved_, s.text);
    saved_.append(",\"title\":");
    AppendString(saved_, s.title);
    saved_.push_back('}');
  }
  saved_.push_back(']');
  store->SetString(ScheduleKey, saved_);
}

void LocalNotifications::Load() {
  PreferenceStore* store = Store();
  if (!store) return;
  const std::string text = store->GetString(ScheduleKey, "");
  if (text.empty()) return;
  // Parsing without exceptions gives a discarded value for bad text, which is not an array and so
  // ends in the same warning.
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
    // A repeated id reuses its entry, so the last one in the text wins.
    Scheduled& kept = EntryFor(s.id);
    kept = std::move(s);
  }
  // What fell due while the game was closed would only tell the player, now back, to
  // come back: a one-off one is dropped, a repeating one waits for its next time.
  const WallClock::TimePoint now = WallClock::Now();
  // Walked backwards, so a removal shifts only entries already looked at.
  for (std::size_t i = schedule_.size(); i-- > 0;)
    if (schedule_[i].intervalSeconds <= 0 && schedule_[i].due <= now) RemoveAt(i);
  // Whatever is still overdue has an interval above 0, because the loop above took the one-offs
  // out; with an interval of 0 this would never end.
  for (Scheduled& s : schedule_)
    while (s.due <= now) s.due += std::chrono::seconds(s.intervalSeconds);
  Save();
}

}  // namespace engine
