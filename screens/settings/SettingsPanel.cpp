/*
 * Answers the settings screen's buttons. The three links share Confirm, which asks a yes/no
 * question in the message panel and opens the browser only on yes. The language buttons store the
 * choice through LanguageChoice and then redraw the marks from it. Panels are reached through the
 * PanelManager, and where there is none a click does nothing.
 */
#include "screens/settings/SettingsPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"
#include "screens/framework/MessagePanel.h"
#include "screens/framework/PanelManager.h"
#include "screens/settings/AccessibilityPanel.h"
#include "services/startup/LanguageChoice.h"
#include "services/startup/WebAddresses.h"

void SettingsPanel::Open() {
  if (PanelManager* panels = PanelManager::Instance()) panels->ShowPanel<SettingsPanel>();
}

void SettingsPanel::Awake() {
  Panel::Awake();
  if (notificationsButton) notificationsButton->SetActive(true);
  if (appVersion) appVersion->SetText("v" + engine::Application::Version());
}

void SettingsPanel::OnShow() { ShowLanguage(); }

// `pick` is a plain function pointer, so the stored answer can call it long after this method has
// returned; the lambdas passed in must therefore capture nothing.
void SettingsPanel::Confirm(const char* descriptionTerm, std::string (*pick)()) {
  PanelManager* panels = PanelManager::Instance();
  MessagePanel* box = panels ? panels->GetPanel<MessagePanel>() : nullptr;
  if (!box) return;
  // The address is chosen when the player says yes (the language of that moment).
  box->ShowTerm(
      descriptionTerm, [pick] { engine::Application::OpenUrl(pick()); }, MessagePanel::MessageType::YesNo);
}

void SettingsPanel::OnClickHelp() {
  Confirm("SettingsPanel/CustomerSupportDescription", [] {
    // Localization gives the language by name, while the address lookup takes a code. Every
    // language but Japanese gets the "en" page.
    return WebAddresses::Get().CustomerSupportFor(engine::Localization::CurrentLanguage() == "Japanese" ? "ja" : "en");
  });
}

void SettingsPanel::PrivacyPolicy() {
  Confirm("SettingsPanel/PrivacyPolicyDescription", [] { return WebAddresses::Get().privacyPolicy; });
}

void SettingsPanel::TermsOfUse() {
  Confirm("SettingsPanel/TermsOfServiceDescription", [] { return WebAddresses::Get().termsOfService; });
}

void SettingsPanel::ChooseEnglish() {
  // Must come before ShowLanguage, which reads the current code back.
  LanguageChoice::Choose("en");
  ShowLanguage();
}

void SettingsPanel::ChooseJapanese() {
  LanguageChoice::Choose("ja");
  ShowLanguage();
}

void SettingsPanel::OpenAccessibility() { AccessibilityPanel::Open(); }

void SettingsPanel::ShowLanguage() {
  // Any code other than "ja" counts as English, so one mark is always on.
  const bool ja = LanguageChoice::CurrentCode() == "ja";
  if (englishSelected) englishSelected->SetActive(!ja);
  if (japaneseSelected) japaneseSelected->SetActive(ja);
}
