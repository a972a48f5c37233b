/*
 * Schedules local notifications through the platform service and keeps the player's opt-in in step
 * with it. Initialize rebuilds the opt-in switch, loads the assets and runs Setup, which starts
 * the service and schedules the notifications marked for launch. Later changes of the switch
 * arrive through its observer and either schedule those again or cancel everything. Received
 * notifications wait in a queue until they are handed to the listeners, once. All of this lives in
 * one static state that Deinitialize replaces whole.
 */
#include "services/notifications/BWNotificationManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/LocalNotifications.h"
#include "foundation/BWLog.h"

namespace Brindlewick {
namespace {

struct ManagerState {
  bool initialised = false;
  bool platformNotificationsEnabled = false;
  std::unique_ptr<ObservablePrefBool> notificationOptIn;
  std::vector<std::unique_ptr<BWNotification>> notifications;
  std::vector<BWNotificationListener*> listeners;
  std::optional<OpenedNotification> clickedNotification;
  bool notificationListenersUpdated = false;
  std::vector<OpenedNotification> receivedNotifications;
};

ManagerState& S() {
  static ManagerState state;
  return state;
}

engine::LocalNotifications& Service() { return engine::LocalNotifications::Instance(); }

}  // namespace

BWNotificationManager& BWNotificationManager::CreateInstance() {
  engine::SceneObject& object = engine::SceneObject::Create("BWNotificationManager");
  engine::SceneObject::DontDestroyOnLoad(object);
  return object.AddComponent<BWNotificationManager>();
}

// The observer is attached as the switch is built, so a change made before Initialize is heard
// too. Initialize destroys this object and builds another, so don't keep the reference across it.
ObservablePrefBool& BWNotificationManager::NotificationOptIn() {
  ManagerState& s = S();
  if (!s.notificationOptIn) {
    // Read before any manager exists (the settings screen): the same key and default.
    s.notificationOptIn = std::make_unique<ObservablePrefBool>(OptInKey, true);
    s.notificationOptIn->AddObserver(ValueChangedEvent(&BWNotificationManager::OnNotificationsOptInChanged));
  }
  return *s.notificationOptIn;
}

const std::vector<std::unique_ptr<BWNotification>>& BWNotificationManager::Notifications() {
  return S().notifications;
}
bool BWNotificationManager::Initialised() { return S().initialised; }

// Listeners registered earlier are dropped, so register after this. The assets must be loaded
// before Setup, which schedules from that list.
void BWNotificationManager::Initialize() {
  ManagerState& s = S();
  s.listeners.clear();
  s.notificationOptIn.reset();
  NotificationOptIn();
  s.notifications = BWNotification::LoadAll();
  Setup();
}

void BWNotificationManager::Deinitialize() {
  // A later manager (the next launch in a test, the next engine) starts afresh.
  S() = ManagerState{};
}

// The click handler is set before the service starts, so a click reported during start-up is
// caught. Both flags must be set before scheduling, because ScheduleNotification returns silently
// unless IsRegisteredForNotifications sees them.
void BWNotificationManager::Setup() {
  ManagerState& s = S();
  engine::LocalNotifications& service = Service();
  service.SetClickedHandler(&BWNotificationManager::OnNotificationClicked);
  service.Initialize();
  s.initialised = true;
  s.platformNotificationsEnabled = service.AreNotificationsEnabled();
  service.SetBadge(0);
  if (s.platformNotificationsEnabled && NotificationOptIn().Value()) ScheduleNotificationsOnLaunch();
}

// Reads the switch's pointer directly, so asking never creates it; no switch counts as not
// registered.
bool BWNotificationManager::IsRegisteredForNotifications() {
  const ManagerState& s = S();
  return Instance() != nullptr && s.initialised && s.platformNotificationsEnabled && s.notificationOptIn &&
         s.notificationOptIn->Value();
}

// An interval of 0 or less means a single showing: a delay of 259200 with interval 0 fires once,
// three days on. The id is passed as an int, the same value CancelNotification uses.
void BWNotificationManager::ScheduleNotification(const BWNotification& n) {
  if (!IsRegisteredForNotifications()) return;
  const std::string& text = n.Text();
  const int id = static_cast<int>(n.Id());
  if (n.TimeInterval() <= 0) Service().ScheduleOnce(n.TimeUntilNotification(), NotificationTitle, text, id);
  else Service().ScheduleRepeating(n.TimeUntilNotification(), n.TimeInterval(), NotificationTitle, text, id);
}

void BWNotificationManager::ScheduleNotificationsOnLaunch() {
  for (const auto& n : S().notifications)
    if (n->ResetOnLaunch()) ScheduleNotification(*n);
}

// The flag is read back from the service instead of copied from the argument, so it holds what the
// platform reports.
void BWNotificationManager::SetNotificationsEnabled(bool enabled) {
  Service().SetNotificationsEnabled(enabled);
  S().platformNotificationsEnabled = Service().AreNotificationsEnabled();
}

// Once initialised, the platform's answer decides, not the switch alone: opting in while the
// platform still reports disabled ends in cancelling. Before that, opting in is turned back to
// off.
void BWNotificationManager::OnNotificationsOptInChanged() {
  ManagerState& s = S();
  const bool optIn = s.notificationOptIn && s.notificationOptIn->Value();
  if (s.initialised) {
    SetNotificationsEnabled(optIn);
    if (s.platformNotificationsEnabled) ScheduleNotificationsOnLaunch();
    else CancelAllNotifications();
  } else if (optIn) {
    s.notificationOptIn->SetValue(false);  // heard here again, with nothing more to do
    engine::Log::Info("Notifications not initialised. Notifications will now be disabled.");
  }
}

// Received notifications not yet handed to listeners are dropped as well.
void BWNotificationManager::CancelAllNotifications() {
  Service().CancelAll();
  Service().SetBadge(0);
  S().receivedNotifications.clear();
}

void BWNotificationManager::CancelNotification(NotificationID id) { Service().Cancel(static_cast<int>(id)); }

void BWNotificationManager::IncrementBadge() { Service().SetBadge(Service().Badge() + 1); }

bool BWNotificationManager::ApplicationWasOpenedViaNotification() { return S().clickedNotification.has_value(); }

std::optional<OpenedNotification> BWNotificationManager::LastClickedNotification() { return S().clickedNotification; }

// A later click replaces the earlier one.
void BWNotificationManager::OnNotificationClicked(int id, const std::string& text) {
  S().clickedNotification = OpenedNotification{text, static_cast<NotificationID>(id)};
}

void BWNotificationManager::OnNotificationsReceived(const std::vector<OpenedNotification>& received) {
  auto& list = S().receivedNotifications;
  list.insert(list.end(), received.begin(), received.end());
}

// Null and repeated listeners are ignored, so each hears a notification once. The pointer is not
// owned: unregister before destroying the listener.
void BWNotificationManager::RegisterListener(BWNotificationListener* listener) {
  auto& list = S().listeners;
  if (listener && std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void BWNotificationManager::UnRegisterListener(BWNotificationListener* listener) {
  std::erase(S().listeners, listener);
}

// The first call uses up the run's one delivery even if the queue is empty, so make it after
// listeners are registered and received notifications are added. Two notifications and three
// listeners give six calls. A listener must not register or unregister from its callback, as that
// changes the list being walked.
void BWNotificationManager::UpdateNotificationReceievedListeners() {
  ManagerState& s = S();
  if (s.notificationListenersUpdated) return;
  for (const OpenedNotification& n : s.receivedNotifications)
    for (BWNotificationListener* l : s.listeners) l->OnNotificationReceived(n.Id);
  s.receivedNotifications.clear();
  s.notificationListenersUpdated = true;
}

}  // namespace Brindlewick
