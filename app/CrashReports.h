#pragma once
// Crash reports of the executable: installs the crash handler on the data directory and
// tells the player about reports a crash left since the last start (a log line; the
// main menu will show it too once it exists).
#include <string>

namespace CrashReports {

/// Finishes and announces the reports of earlier crashes, then installs the handler.
void Start(const std::string& dataDirectory);

}  // namespace CrashReports
