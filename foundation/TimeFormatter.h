#pragma once
// TimeFormatter: durations as "1h 5m", "45s", "2d 0h": the largest units first, at most
// `terms` of them. Shares one text buffer: not reentrant, main thread only.
#include <string>

class TimeFormatter {
 public:
  /// `time` seconds (negative counts as zero) as up to `terms` units of "d", "h", "m",
  /// "s". The result lives in the shared buffer until the next call.
  static const std::string& GetString(double time, int terms = 2);
};
