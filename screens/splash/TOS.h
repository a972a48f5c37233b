#pragma once
// TOS: the terms-of-use gate of the first launch. Closing it is the player's consent:
// "TOS" = 1 in the preference store, and the gate never shows again.
#include "engine/core/Component.h"
#include "foundation/Handler.h"

class BetterButton;

class TOS : public engine::Component {
 public:
  /// Preference key of the consent (an integer, 1 once given).
  static constexpr const char* ConsentKey = "TOS";

  /// Run when the gate closes.
  Handler<> OnClose;
  BetterButton* acceptButton = nullptr;
  BetterButton* privacyButton = nullptr;

  /// Has the player accepted the terms on an earlier launch.
  static bool Accepted();
  /// Opens the privacy policy (an address from the settings) in the system browser.
  void PrivacyPolicy();
  /// Stores the consent, runs OnClose, hides the gate.
  void Close();

  void Awake() override;
};
