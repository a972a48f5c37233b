#include "app/CrashReports.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/CrashHandler.h"

namespace CrashReports {

void Start(const std::string& dataDirectory) {
  for (const std::string& report : engine::CrashHandler::FinishNewReports(dataDirectory))
    engine::Log::Warning("Zippity stopped unexpectedly last time; a crash report is in " +
                         engine::CrashHandler::WithoutHome(report) + " (it holds no personal data)");
  engine::CrashHandler::Install(dataDirectory, engine::Application::Version());
}

}  // namespace CrashReports
