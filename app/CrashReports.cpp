/*
 * Collects the reports of earlier crashes, logs them and passes their paths on to the menu's
 * notice.
 */
#include "app/CrashReports.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/CrashHandler.h"
#include "screens/CrashReportNotice.h"

namespace CrashReports {

std::vector<std::string> Start(const std::string& dataDirectory) {
  std::vector<std::string> reports;
  for (const std::string& report : engine::CrashHandler::FinishNewReports(dataDirectory)) {
    // Home is taken out before the path is logged or returned, so the log and the caller get the
    // same text.
    reports.push_back(engine::CrashHandler::WithoutHome(report));
    engine::Log::Warning("Zippity stopped unexpectedly last time; a crash report is in " + reports.back() +
                         " (it holds no personal data)");
  }
  engine::CrashHandler::Install(dataDirectory, engine::Application::Version());
  return reports;
}

void AnnounceOnMenu(const std::vector<std::string>& reports) { CrashReportNotice::Remember(reports); }

}  // namespace CrashReports
