/*
 * Reads and records the player's consent, and wires the gate's two buttons to their handlers.
 */
#include "screens/splash/TOS.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "foundation/BWPlayerPrefs.h"
#include "screens/framework/BetterButton.h"
#include "services/startup/WebAddresses.h"

bool TOS::Accepted() { return Brindlewick::BWPlayerPrefs::GetInt(ConsentKey, 0) != 0; }

void TOS::Awake() {
  if (acceptButton) acceptButton->OnClickHandler().AddListener(this, &TOS::Close);
  if (privacyButton) privacyButton->OnClickHandler().AddListener(this, &TOS::PrivacyPolicy);
}

void TOS::PrivacyPolicy() { engine::Application::OpenUrl(WebAddresses::Get().privacyPolicy); }

void TOS::Close() {
  // A hidden gate ignores the call, so a repeated press does not run OnClose again.
  if (!GetSceneObject().ActiveSelf()) return;
  Brindlewick::BWPlayerPrefs::SetInt(ConsentKey, 1);
  // Consent is stored first, so listeners already find Accepted() true.
  OnClose.Invoke();
  GetSceneObject().SetActive(false);
}
