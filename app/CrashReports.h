#pragma once
// Crash reports of the executable: installs the crash handler on the data directory and
// tells the player about reports a crash left since the last start (a log line, and a
// message box over the main menu once the preference store is open).
#include <string>
#include <vector>

namespace CrashReports {

/// Finishes and announces in the log the reports of earlier crashes, then installs the
/// handler. Returns the new reports' paths as the player may read them.
std::vector<std::string> Start(const std::string& dataDirectory);
/// Keeps `reports` for the main menu's notice (the preference store must be open).
void AnnounceOnMenu(const std::vector<std::string>& reports);

}  // namespace CrashReports
