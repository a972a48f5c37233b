#pragma once
// WebAddresses: the publisher's pages the game links to, kept as settings in one asset
// (assets/settings/WebAddresses.json), never taken from input.
#include <string>

struct WebAddresses {
  std::string privacyPolicy;
  std::string termsOfService;
  std::string customerSupport;
  std::string customerSupportJapanese;

  /// The support page for `languageCode` ("ja" has its own).
  const std::string& CustomerSupportFor(const std::string& languageCode) const {
    return languageCode == "ja" && !customerSupportJapanese.empty() ? customerSupportJapanese : customerSupport;
  }
  /// The asset, read once; a missing or broken one logs what is wrong and gives empty
  /// addresses (the browser then opens nothing).
  static const WebAddresses& Get();
  /// Forgets the cached asset (tests with their own assets folder).
  static void Reload();
};
