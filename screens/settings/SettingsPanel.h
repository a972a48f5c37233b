#pragma once
// SettingsPanel: the settings screen: the version, the music, sound and notification
// switches, the language, and three links (help, privacy policy, terms of use), each
// behind a yes/no question before the browser opens. Opened with SettingsPanel::Open()
// (the main menu's settings button), closed by the back key or its close button.
#include <string>

#include "screens/framework/Panel.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class SettingsPanel : public Panel {
 public:
  engine::Text* appVersion = nullptr;
  engine::SceneObject* notificationsButton = nullptr;
  engine::SceneObject* englishSelected = nullptr;  ///< marks on the language buttons
  engine::SceneObject* japaneseSelected = nullptr;

  /// Shows the settings screen (through the panel manager).
  static void Open();

  /// The help link: the Japanese contact page when the texts are Japanese.
  void OnClickHelp();
  void PrivacyPolicy();
  void TermsOfUse();
  /// The language buttons.
  void ChooseEnglish();
  void ChooseJapanese();
  /// The accessibility page, over this one.
  void OpenAccessibility();

  void Awake() override;
  void OnShow() override;

 private:
  /// Asks `descriptionTerm` as a yes/no question; yes opens the address `pick` gives then.
  void Confirm(const char* descriptionTerm, std::string (*pick)());
  void ShowLanguage();
};
