#pragma once
// LanguageChoice: which language the texts are in. The --language flag wins for its
// launch, then the player's saved choice, then the system's locale. Choosing one on the
// settings screen saves it and tells every screen at once (OnLanguageChanged).
#include <string>
#include <string_view>

#include "foundation/Handler.h"

class LanguageChoice {
 public:
  /// Preference key of the player's choice ("en" or "ja"; absent: the system's).
  static constexpr const char* LanguageKey = "Settings_Language";

  /// At start-up, after the preference store: `commandLine` ("en", "ja" or empty).
  static void ApplyAtLaunch(std::string_view commandLine);
  /// The player chose `code` ("en" or "ja"): saved and applied; false for anything else.
  static bool Choose(std::string_view code);
  /// "en" or "ja": the language in use.
  static std::string CurrentCode();

  /// Raised after the language changed: every text looks its term up again.
  static inline Handler<> OnLanguageChanged;
};
