#include "screens/CrashReportNotice.h"

#include <algorithm>

#include "engine/platform/Localization.h"
#include "foundation/BWPlayerPrefs.h"
#include "screens/framework/MessagePanel.h"
#include "screens/framework/PanelManager.h"

using Brindlewick::BWPlayerPrefs;

namespace CrashReportNotice {
namespace {

// Paths may hold commas; a line break never appears in a report's name.
constexpr const char* Separator = "\n";

std::string Message(const std::vector<std::string>& reports) {
  std::string paths;
  for (const std::string& report : reports) paths += (paths.empty() ? "" : "\n") + report;
  std::string text = engine::Localization::Text("Accessibility/CrashReport");
  if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, paths);
  else text += "\n" + paths;
  return text;
}

// The list as stored; an empty value is no report at all.
std::vector<std::string> Stored() {
  // Asked at every visit to the menu: nothing stored, nothing made.
  if (!BWPlayerPrefs::HasKey(UnannouncedKey)) return {};
  std::vector<std::string> reports = BWPlayerPrefs::GetStringArray(UnannouncedKey, Separator);
  std::erase_if(reports, [](const std::string& r) { return r.empty(); });
  return reports;
}

}  // namespace

void Remember(const std::vector<std::string>& reports) {
  if (reports.empty()) return;
  std::vector<std::string> all = Stored();
  for (const std::string& report : reports)
    if (!report.empty()) all.push_back(report);
  BWPlayerPrefs::SetStringArray(UnannouncedKey, all, Separator);
  BWPlayerPrefs::Save();
}

void ShowIfAny() {
  const std::vector<std::string> reports = Stored();
  if (reports.empty()) return;
  PanelManager* panels = PanelManager::Instance();
  MessagePanel* box = panels ? panels->GetPanel<MessagePanel>() : nullptr;
  if (!box || box->IsBeingPresented()) return;  // the next visit to the menu tells
  box->Show(Message(reports), [reports] {
    // Only the reports this box named: one written meanwhile waits for its own notice.
    std::vector<std::string> left = Stored();
    std::erase_if(left, [&reports](const std::string& r) {
      return std::find(reports.begin(), reports.end(), r) != reports.end();
    });
    if (left.empty()) BWPlayerPrefs::DeleteKey(UnannouncedKey);
    else BWPlayerPrefs::SetStringArray(UnannouncedKey, left, Separator);
    BWPlayerPrefs::Save();
  });
}

}  // namespace CrashReportNotice
