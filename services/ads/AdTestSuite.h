#pragma once
// AdTestSuite: the testers' window over the ad service, drawn in the debug overlay:
// every network with what it is doing, a button to fetch an ad and one to show it, and
// how the last ad shown from here ended.
#include <cstddef>
#include <string>

class AdTestSuite {
 public:
  /// Opens the window with the network at `providerIndex` first in its list; false (and
  /// a log line) without the debug overlay or with no such network.
  static bool Open(std::size_t providerIndex);
  static void Close();
  static bool IsOpen();
  /// How the last ad shown from the window ended ("completed", "aborted", the failure).
  static const std::string& LastResult();
};
