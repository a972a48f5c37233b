// The desktop notification backend: libnotify, which speaks to the session's
// notification server over D-Bus. A click on a notification's default action comes
// back as a D-Bus signal that GLib dispatches; Poll runs GLib's default context once a
// frame so the click reaches the game on the main thread.
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/NotificationBackend.h"

#ifdef ZP_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace engine {

#ifdef ZP_HAVE_LIBNOTIFY
namespace {

class LibnotifyBackend : public NotificationBackend {
 public:
  ~LibnotifyBackend() override {
    for (auto& [id, n] : shown_) g_object_unref(n);
    if (notify_is_initted()) notify_uninit();
  }

  bool Show(int id, const std::string& title, const std::string& text) override {
    Withdraw(id);  // one notification per id on screen
    NotifyNotification* n = notify_notification_new(title.c_str(), text.c_str(), nullptr);
    if (!n) return false;
    clickTokens_[n] = id;
    notify_notification_add_action(n, "default", "Open", &OnAction, this, nullptr);
    GError* error = nullptr;
    if (!notify_notification_show(n, &error)) {
      if (error) {
        Log::Warning(std::string("The desktop refused a notification: ") + error->message);
        g_error_free(error);
      }
      clickTokens_.erase(n);
      g_object_unref(n);
      return false;
    }
    shown_[id] = n;
    return true;
  }

  void Withdraw(int id) override {
    auto it = shown_.find(id);
    if (it == shown_.end()) return;
    notify_notification_close(it->second, nullptr);
    clickTokens_.erase(it->second);
    g_object_unref(it->second);
    shown_.erase(it);
  }

  void Poll() override {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }

  const char* Name() const override { return "libnotify"; }

 private:
  static void OnAction(NotifyNotification* n, char* /*action*/, gpointer self) {
    auto* backend = static_cast<LibnotifyBackend*>(self);
    auto it = backend->clickTokens_.find(n);
    if (it != backend->clickTokens_.end() && backend->onClick_) backend->onClick_(it->second);
  }

  std::map<int, NotifyNotification*> shown_;
  std::map<NotifyNotification*, int> clickTokens_;
};

}  // namespace

std::unique_ptr<NotificationBackend> NotificationBackend::CreateDesktop(const std::string& appName, std::string& why) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) {
    why = "there is no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
    return nullptr;
  }
  if (!notify_is_initted() && !notify_init(appName.c_str())) {
    why = "libnotify could not start";
    return nullptr;
  }
  char* name = nullptr;
  if (!notify_get_server_info(&name, nullptr, nullptr, nullptr)) {
    why = "no notification server answers on the session bus";
    notify_uninit();
    return nullptr;
  }
  g_free(name);
  return std::make_unique<LibnotifyBackend>();
}

#else

std::unique_ptr<NotificationBackend> NotificationBackend::CreateDesktop(const std::string&, std::string& why) {
  why = "this build has no libnotify";
  return nullptr;
}

#endif

}  // namespace engine
