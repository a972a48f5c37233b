#pragma once
// ALSA writes its own error lines straight to standard error, e.g. eight of them when a
// machine has no sound card and SDL falls back to its dummy driver. Routed through here
// they become info lines of the engine's log: in the log file, on the console only with
// --verbose. Does nothing where ALSA is not installed.

namespace engine {

/// Installs the routing once (later calls do nothing); call before opening the device.
void RouteAlsaMessagesToLog();

}  // namespace engine
