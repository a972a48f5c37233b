#include "engine/audio/AlsaMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// ALSA's error handler: source file, line, function, error code, then a printf format.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

// ALSA calls this from whichever thread is probing (SDL enumerates devices on its own
// thread too) and repeats the same complaint for every device name it tries: each
// distinct message is logged once.
void ForwardAlsaMessage(const char* file, int line, const char* function, int, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string message = std::string("ALSA ") + (file ? file : "?") + ":" + std::to_string(line) + " (" +
                        (function ? function : "?") + ") " + text;
  static std::mutex mutex;
  static std::set<std::string> logged;
  {
    std::lock_guard lock(mutex);
    if (!logged.insert(message).second) return;
  }
  Log::Info(message);
}

}  // namespace

void RouteAlsaMessagesToLog() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // SDL loads libasound itself when it tries ALSA; this handle keeps the library (and
  // with it the handler) in place for the life of the process, so it is never closed.
  void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return;
  auto setHandler = reinterpret_cast<SetAlsaErrorHandler>(::dlsym(library, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(&ForwardAlsaMessage);
}

}  // namespace engine
