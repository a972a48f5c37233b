// The desktop notification backend against a real session bus: a private dbus-daemon
// and a small notification server of this test's own (org.freedesktop.Notifications
// over GDBus). A due reminder reaches the server with its title and text, and the
// server's click (ActionInvoked "default") comes back to the game as the clicked id.
#include <gtest/gtest.h>

#ifdef ZP_HAVE_LIBNOTIFY
#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/NotificationBackend.h"

namespace {

// GDBus checks each incoming call's arguments against this description before OnCall sees them, so
// the types and their order here have to agree with the child indexes OnCall reads from Notify (0
// name, 1 replaced id, 2 icon, 3 title, 4 text) and with the replies it builds.
const char* introspectionXml = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg direction="out" type="as"/></method>
    <method name="Notify">
      <arg direction="in" type="s"/><arg direction="in" type="u"/><arg direction="in" type="s"/>
      <arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="in" type="as"/>
      <arg direction="in" type="a{sv}"/><arg direction="in" type="i"/><arg direction="out" type="u"/>
    </method>
    <method name="CloseNotification"><arg direction="in" type="u"/></method>
    <method name="GetServerInformation">
      <arg direction="out" type="s"/><arg direction="out" type="s"/><arg direction="out" type="s"/><arg direction="out" type="s"/>
    </method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
</node>)";

/// A notification server on its own thread and main context.
class TestServer {
 public:
  // One Notify call as it arrived, holding its own copies of the strings. The id is the server's,
  // the one Click needs.
  struct Shown {
    std::string summary, body;
    guint32 id;
  };

  // Blocks until Run reports through ready_ or failed_. The thread captures the address by value,
  // since it goes on running after this call returns.
  bool Start(const std::string& address, std::string& why) {
    thread_ = std::thread([this, address] { Run(address); });
    // The bus answers either way (the name taken or refused), however slowly a busy
    // machine gets round to it.
    while (!ready_ && !failed_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!ready_) why = "the test's notification server could not take its name";
    return ready_;
  }
  // Quitting makes g_main_loop_run return in Run, which then releases the GLib objects on its own
  // thread. The join waits for that, so it has to finish before the object goes away.
  void Stop() {
    if (loop_) g_main_loop_quit(loop_);
    if (thread_.joinable()) thread_.join();
  }
  // Returns a copy under the lock, because a Notify may append on the server's thread while the
  // test is still reading.
  std::vector<Shown> Taken() {
    std::lock_guard lock(mutex_);
    return shown_;
  }
  /// The player clicks notification `id` on the desktop.
  void Click(guint32 id) {
    // The running loop owns the context, so the callback is queued to the server's thread instead
    // of running here. Click may have returned by then, hence the heap pair, which the callback
    // deletes.
    g_main_context_invoke(
        context_,
        +[](gpointer data) -> gboolean {
          auto* p = static_cast<std::pair<TestServer*, guint32>*>(data);
          // No destination is named, so the bus passes the signal to every client subscribed to
          // it.
          g_dbus_connection_emit_signal(p->first->connection_, nullptr, "/org/freedesktop/Notifications",
                                        "org.freedesktop.Notifications", "ActionInvoked",
                                        g_variant_new("(us)", p->second, "default"), nullptr);
          delete p;
          return G_SOURCE_REMOVE;
        },
        new std::pair<TestServer*, guint32>(this, id));
  }

 private:
  void Run(const std::string& address) {
    context_ = g_main_context_new();
    // GDBus delivers method calls and name callbacks to the context that is the thread's default
    // at registration. Pushed any later, they would go to the global context, which this thread's
    // loop doesn't run.
    g_main_context_push_thread_default(context_);
    loop_ = g_main_loop_new(context_, FALSE);
    GError* error = nullptr;
    // Opening by address gives the server a connection of its own, apart from the process-wide one
    // that g_bus_get shares. The message bus flag makes it register with the daemon, without which
    // it could not own a name.
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!connection_) {
      failed_ = true;
      if (error) g_error_free(error);
      return;
    }
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(introspectionXml, nullptr);
    static const GDBusInterfaceVTable vtable = {&TestServer::OnCall, nullptr, nullptr, {}};
    // The object is registered before the name is requested, so a client that sees the name finds
    // something answering behind it.
    g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications", info->interfaces[0], &vtable,
                                      this, nullptr, nullptr);
    // The outcome comes only once the loop below runs. With no flags a present owner is not
    // replaced, and the second callback then sets failed_.
    g_bus_own_name_on_connection(
        connection_, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, gpointer self) { static_cast<TestServer*>(self)->ready_ = true; },
        +[](GDBusConnection*, const gchar*, gpointer self) { static_cast<TestServer*>(self)->failed_ = true; }, this,
        nullptr);
    g_main_loop_run(loop_);
    g_dbus_node_info_unref(info);
    g_object_unref(connection_);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }

  // Runs on the server's thread. Each branch replies exactly once, as the reply also gives up the
  // invocation.
  static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer userData) {
    auto* self = static_cast<TestServer*>(userData);
    const std::string name = method;
    if (name == "GetServerInformation") {
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "zp-test", "zippity", "1", "1.2"));
    } else if (name == "GetCapabilities") {
      // The null entry ends the list for "^as".
      const gchar* caps[] = {"actions", "body", nullptr};
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else if (name == "Notify") {
      const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
      guint32 replaces = 0;
      // "&s" lends pointers into the message without copying. They must be copied into shown_
      // before the reply, which may free the invocation and its parameters.
      g_variant_get_child(parameters, 0, "&s", &app);
      g_variant_get_child(parameters, 1, "u", &replaces);
      g_variant_get_child(parameters, 2, "&s", &icon);
      g_variant_get_child(parameters, 3, "&s", &summary);
      g_variant_get_child(parameters, 4, "&s", &body);
      // A replaced id of 0 asks for a new notification: the first gets 1, the next 2. A later call
      // replacing 1 keeps id 1 and leaves nextId_ alone, but still adds an entry to shown_.
      guint32 id = replaces ? replaces : ++self->nextId_;
      {
        // Recorded before the reply goes out, so a caller that waits for its answer finds the
        // entry in Taken.
        std::lock_guard lock(self->mutex_);
        self->shown_.push_back({summary, body, id});
      }
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
    } else {
      g_dbus_method_invocation_return_value(invocation, nullptr);
    }
  }

  std::thread thread_;
  // Run fills in these three pointers on the server's thread before ready_ is set, and the test
  // uses them only after Start has seen it.
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  std::atomic<bool> ready_{false}, failed_{false};
  // Guards shown_ alone; nextId_ is touched only on the server's thread.
  std::mutex mutex_;
  std::vector<Shown> shown_;
  guint32 nextId_ = 0;
};

class DesktopNotifications : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (previous) savedAddress_ = previous;
    int out[2];
    if (::pipe(out) != 0) GTEST_SKIP() << "no pipe";
    // The child turns its standard output into the pipe and becomes the daemon, which prints its
    // address there.
    daemon_ = ::fork();
    if (daemon_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    char buffer[512] = {};
    // Blocks until the address is printed. If the exec fails, the child exits and, with the
    // parent's write end closed above, this reads end of file instead of waiting forever.
    const ssize_t n = ::read(out[0], buffer, sizeof buffer - 1);
    ::close(out[0]);
    std::string address(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!address.empty() && (address.back() == '\n' || address.back() == ' ')) address.pop_back();
    // A skip in SetUp still runs TearDown, which therefore copes with a setup that stopped at any
    // of these points.
    if (address.empty()) GTEST_SKIP() << "dbus-daemon could not start a session bus (Debian: dbus-daemon)";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    std::string why;
    if (!server_.Start(address, why)) GTEST_SKIP() << why;
    serverStarted_ = true;
  }
  void TearDown() override {
    // The backend is taken out of use first, while its server and bus are still running.
    engine::LocalNotifications::Use(nullptr);
    if (serverStarted_) server_.Stop();
    // The check matters: daemon_ stays -1 if the pipe or fork failed, and kill with -1 signals
    // every process it is allowed to.
    if (daemon_ > 0) {
      ::kill(daemon_, SIGTERM);
      ::waitpid(daemon_, nullptr, 0);
    }
    if (savedAddress_.empty()) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    else ::setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress_.c_str(), 1);
    engine::WallClock::UseSystem();
  }

  TestServer server_;
  bool serverStarted_ = false;
  pid_t daemon_ = -1;
  std::string savedAddress_;
};

TEST_F(DesktopNotifications, ADueReminderReachesTheServerAndItsClickComesBack) {
  std::string why;
  auto backend = engine::NotificationBackend::CreateDesktop("Zippity", why);
  ASSERT_NE(backend, nullptr) << why;
  EXPECT_STREQ(backend->Name(), "libnotify");
  // On simulated time the 60 seconds pass in one Advance call.
  engine::WallClock::UseSimulated(engine::WallClock::DefaultSimulatedStart());
  engine::LocalNotifications::Use(std::move(backend));
  engine::LocalNotifications& service = engine::LocalNotifications::Instance();
  // Stays negative until a click arrives, which is what the wait loop below tests.
  int clicked = -1;
  std::string clickedText;
  service.SetClickedHandler([&](int id, const std::string& text) {
    clicked = id;
    clickedText = text;
  });
  service.ScheduleOnce(60, "Pocketfolk: Zippity", "Beep Beep! A new gift is ready for you!", 2);
  service.Update();
  EXPECT_TRUE(server_.Taken().empty()) << "not due yet";
  // Lands exactly on the due time, so a reminder of 60 seconds has to count as due at 60, not
  // after it.
  engine::WallClock::Advance(std::chrono::seconds(60));
  service.Update();
  const auto shown = server_.Taken();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].summary, "Pocketfolk: Zippity");
  EXPECT_EQ(shown[0].body, "Beep Beep! A new gift is ready for you!");

  server_.Click(shown[0].id);
  // The click travels through the bus daemon; a lost one hangs here until the test's
  // time limit rather than failing on a machine too busy to pass it on within a bound.
  while (clicked < 0) {
    service.Update();  // the game's frames dispatch the bus's signals
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The 2 is the id given to ScheduleOnce, while the server numbers its first new notification 1,
  // so the click's id has to be mapped back.
  EXPECT_EQ(clicked, 2);
  EXPECT_EQ(clickedText, "Beep Beep! A new gift is ready for you!");
}

}  // namespace

#else
// Keeps the same suite and test name in a build without the library, so the report shows a skip
// instead of no test.
TEST(DesktopNotifications, ADueReminderReachesTheServerAndItsClickComesBack) {
  GTEST_SKIP() << "this build has no libnotify (Debian: libnotify-dev)";
}
#endif
