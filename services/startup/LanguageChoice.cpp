/*
 * Sets the engine's language at launch and when the player picks one, keeping that pick in the
 * preferences. At launch the sources are tried in order until the engine accepts one.
 */
#include "services/startup/LanguageChoice.h"

#include "engine/platform/Localization.h"
#include "foundation/BWLog.h"
#include "foundation/BWPlayerPrefs.h"

void LanguageChoice::ApplyAtLaunch(std::string_view commandLine) {
  if (!commandLine.empty() && engine::Localization::SetLanguageCode(commandLine)) return;
  // A flag the engine refuses also ends up here, so the saved choice still counts.
  const std::string saved = Brindlewick::BWPlayerPrefs::GetString(LanguageKey, "");
  if (saved.empty()) {
    engine::Localization::SetLanguage(engine::Localization::SystemLanguage());
    return;
  }
  if (!engine::Localization::SetLanguageCode(saved)) {
    Brindlewick::BWLog::LogWarning("The saved language \"" + saved +
                                   "\" is not one the game has: the system's is used");
    engine::Localization::SetLanguage(engine::Localization::SystemLanguage());
  }
}

bool LanguageChoice::Choose(std::string_view code) {
  // A refused code returns before anything is saved or announced.
  if (!engine::Localization::SetLanguageCode(code)) return false;
  Brindlewick::BWPlayerPrefs::SetString(LanguageKey, code);
  OnLanguageChanged.Invoke();
  return true;
}

std::string LanguageChoice::CurrentCode() {
  return engine::Localization::CurrentLanguageId() == engine::Language::Japanese ? "ja" : "en";
}
