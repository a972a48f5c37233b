// The desktop notification backend: libnotify, which speaks to the session's
// notification server over D-Bus. A click on a notification's default action comes
// back as a D-Bus signal that GLib dispatches; Poll runs GLib's default context once a
// frame so the click reaches the game on the main thread.
//
// libnotify and GLib are loaded when the first notification is shown, not with the game:
// most launches show none, and loading them cost every start-up a few milliseconds.

#include <cstdlib>
#include <map>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/platform/NotificationBackend.h"

#ifdef ZP_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace engine {

#ifdef ZP_HAVE_LIBNOTIFY
namespace {

// The functions the backend calls, found in the loaded library (GLib's come with it).
struct NotifyLibrary {
  decltype(&notify_init) init = nullptr;
  decltype(&notify_is_initted) isInitted = nullptr;
  decltype(&notify_uninit) uninit = nullptr;
  decltype(&notify_get_server_info) getServerInfo = nullptr;
  decltype(&notify_notification_new) notificationNew = nullptr;
  decltype(&notify_notification_add_action) addAction = nullptr;
  decltype(&notify_notification_show) show = nullptr;
  decltype(&notify_notification_close) close = nullptr;
  decltype(&g_object_unref) objectUnref = nullptr;
  decltype(&g_error_free) errorFree = nullptr;
  decltype(&g_free) free = nullptr;
  decltype(&g_main_context_iteration) contextIteration = nullptr;

  // Loaded once for the process and never closed (GLib cannot be unloaded safely).
  static const NotifyLibrary* Get(std::string& why) {
    static NotifyLibrary library;
    static std::string failure = [] {
      std::string why;
      SharedLibrary so("libnotify.so.4", "libnotify4", why);
      if (!so.IsOpen()) return why;
      so.Find(library.init, "notify_init");
      so.Find(library.isInitted, "notify_is_initted");
      so.Find(library.uninit, "notify_uninit");
      so.Find(library.getServerInfo, "notify_get_server_info");
      so.Find(library.notificationNew, "notify_notification_new");
      so.Find(library.addAction, "notify_notification_add_action");
      so.Find(library.show, "notify_notification_show");
      so.Find(library.close, "notify_notification_close");
      so.Find(library.objectUnref, "g_object_unref");
      so.Find(library.errorFree, "g_error_free");
      so.Find(library.free, "g_free");
      so.Find(library.contextIteration, "g_main_context_iteration");
      return so.Complete() ? std::string() : std::string("the loaded libnotify lacks functions the game calls");
    }();
    why = failure;
    return failure.empty() ? &library : nullptr;
  }
};

class LibnotifyBackend : public NotificationBackend {
 public:
  explicit LibnotifyBackend(std::string appName) : appName_(std::move(appName)) {}
  ~LibnotifyBackend() override {
    if (!lib_) return;
    for (auto& [id, n] : shown_) lib_->objectUnref(n);
    if (lib_->isInitted()) lib_->uninit();
  }

  bool Show(int id, const std::string& title, const std::string& text) override {
    if (!Start()) return false;
    Withdraw(id);  // one notification per id on screen
    NotifyNotification* n = lib_->notificationNew(title.c_str(), text.c_str(), nullptr);
    if (!n) return false;
    clickTokens_[n] = id;
    lib_->addAction(n, "default", "Open", &OnAction, this, nullptr);
    GError* error = nullptr;
    if (!lib_->show(n, &error)) {
      if (error) {
        Log::Warning(std::string("The desktop refused a notification: ") + error->message);
        lib_->errorFree(error);
      }
      clickTokens_.erase(n);
      lib_->objectUnref(n);
      return false;
    }
    shown_[id] = n;
    return true;
  }

  void Withdraw(int id) override {
    auto it = shown_.find(id);
    if (it == shown_.end()) return;
    lib_->close(it->second, nullptr);
    clickTokens_.erase(it->second);
    lib_->objectUnref(it->second);
    shown_.erase(it);
  }

  void Poll() override {
    if (!lib_) return;  // nothing shown yet: no click can come
    while (lib_->contextIteration(nullptr, FALSE)) {
    }
  }

  const char* Name() const override { return "libnotify"; }

 private:
  static void OnAction(NotifyNotification* n, char* /*action*/, gpointer self) {
    auto* backend = static_cast<LibnotifyBackend*>(self);
    auto it = backend->clickTokens_.find(n);
    if (it != backend->clickTokens_.end() && backend->onClick_) backend->onClick_(it->second);
  }

  // Loads and starts libnotify on the first notification; a failure is logged once and
  // every later notification is refused (the caller logs each).
  bool Start() {
    if (lib_) return true;
    if (failed_) return false;
    failed_ = true;
    std::string why;
    const NotifyLibrary* lib = NotifyLibrary::Get(why);
    if (lib && !lib->isInitted() && !lib->init(appName_.c_str())) why = "libnotify could not start";
    if (why.empty()) {
      char* name = nullptr;
      if (!lib->getServerInfo(&name, nullptr, nullptr, nullptr)) {
        why = "no notification server answers on the session bus";
        lib->uninit();
      }
      lib->free(name);
    }
    if (!why.empty()) {
      Log::Warning("Notifications cannot be shown: " + why);
      return false;
    }
    lib_ = lib;
    failed_ = false;
    return true;
  }

  std::string appName_;
  const NotifyLibrary* lib_ = nullptr;  // set once libnotify has started
  bool failed_ = false;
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
  return std::make_unique<LibnotifyBackend>(appName);
}

#else

std::unique_ptr<NotificationBackend> NotificationBackend::CreateDesktop(const std::string&, std::string& why) {
  why = "this build has no libnotify";
  return nullptr;
}

#endif

}  // namespace engine
