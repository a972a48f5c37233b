#pragma once
// CrashReportNotice: tells the player, over the main menu, that the game stopped
// unexpectedly last time and where the crash report it wrote is. The start-up keeps the
// reports not yet announced in the preference store; the notice names them all in one
// message box and forgets them once the player has read it (OK), so each report is
// announced once, and a launch that ends before the menu shows it keeps it for the next.
#include <string>
#include <vector>

namespace CrashReportNotice {

/// The preference key of the reports not yet announced (a list of paths).
inline constexpr const char* UnannouncedKey = "CrashReports_Unannounced";

/// Adds `reports` (paths as the player may read them) to those to announce.
void Remember(const std::vector<std::string>& reports);
/// Shows the message box naming the reports not yet announced, when there are any and
/// the box is free; they are forgotten when the player closes it.
void ShowIfAny();

}  // namespace CrashReportNotice
