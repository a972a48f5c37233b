#pragma once
// Localization: the table of texts shown to the player, by term ("General/OK"), in
// English and Japanese.
//
// The table is every .json file under assets/localization/, each an object of
// terms: {"General/OK": {"en": "OK", "ja": "OK"}, ...}. The language is the one set
// (--language en|ja), else the system's (LC_ALL, LC_MESSAGES or LANG starting with
// "ja" means Japanese), else English. A term with no text in the current language
// falls back to its English text; a term missing altogether shows as the term itself,
// and is logged once.
#include <string>
#include <string_view>

namespace engine {

enum class Language { English, Japanese };

class Localization {
 public:
  /// Loads the table unless it is loaded; false when no term could be loaded.
  static bool Initialize();
  static bool IsInitialized();
  /// Forgets the table, the chosen language and the logged misses (tests).
  static void Reset();

  /// Chooses the language (overrides the system's).
  static void SetLanguage(Language language);
  /// "en" or "ja"; false (and no change) for anything else.
  static bool SetLanguageCode(std::string_view code);
  /// The language in use.
  static Language CurrentLanguageId();
  /// Its name: "English" or "Japanese".
  static const std::string& CurrentLanguage();
  /// The system locale's language (Japanese when it starts with "ja", else English).
  static Language SystemLanguage();

  /// The text of `term` in the current language (loads the table on first use).
  static const std::string& Text(std::string_view term);
  /// Does the table hold `term`.
  static bool HasTerm(std::string_view term);
};

}  // namespace engine
