/*
 * Draws a column of test buttons at each side of the main menu and runs the action of whichever is
 * pressed. Draw is called by the debug overlay: each button call both paints a button and reports
 * its press, so an action runs in the middle of the drawing. The shared state is the drawer id,
 * where 0 means nothing is registered; the enable and disable hooks use it to keep adding and
 * removing the drawer, and suspending and resuming the graph, in pairs. The actions look their
 * managers up when pressed and do nothing for one that is absent.
 */
#include "screens/debug/MainMenuDebug.h"

#include "engine/core/Input.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/render/Color.h"
#include "engine/ui/DebugOverlay.h"
#include "foundation/BWLog.h"
#include "foundation/BWPlayerPrefs.h"
#include "foundation/LivePrefs.h"
#include "progression/CharacterManager.h"
#include "progression/PlayerManager.h"
#include "screens/framework/MessagePanel.h"
#include "screens/framework/PanelManager.h"
#include "screens/gacha/GachaPurchasePanel.h"
#include "screens/kit/Theme.h"
#include "screens/menu/MainMenuPanel.h"
#include "services/ads/BWAdManager.h"
#include "world/Game.h"

namespace {

using Brindlewick::BWLog;

// A label's line in the reference layout: three lines fill most of a button.
constexpr float LineHeight = 14.5f;
// Where the buttons of the right-hand column start from the right edge.
constexpr float RightColumn = 110.0f;

// Alpha below 1 in both colours lets the menu show through the buttons.
const engine::Color ButtonColour(0.13f, 0.12f, 0.28f, 0.88f);  // the night of the theme, see-through
// Marks the two buttons this menu cannot undo: the one that ends debug mode and the one that wipes
// the progress.
const engine::Color WarningColour(Theme::Berry.r, Theme::Berry.g, Theme::Berry.b, 0.92f);

}  // namespace

void MainMenuDebug::Awake() {
  if (!Game::DebugMode()) SetEnabled(false);
}

void MainMenuDebug::OnEnable() {
  if (!Game::DebugMode()) {
    SetEnabled(false);
    return;
  }
  // A second enable must not register again: the new id would overwrite the first, which could
  // then never be removed.
  if (drawer != 0) return;
  drawer = engine::DebugOverlay::AddDrawer([this](engine::DebugDraw& draw) { Draw(draw); });
  engine::DebugOverlay::SuspendGraph();  // the buttons take the screen's edges; the graph waits for the run
}

void MainMenuDebug::OnDisable() {
  // Nothing was registered if OnEnable turned back with debug mode off; resuming the graph then
  // would have no suspend to match.
  if (drawer == 0) return;
  engine::DebugOverlay::RemoveDrawer(drawer);
  engine::DebugOverlay::ResumeGraph();
  drawer = 0;
}

void MainMenuDebug::Draw(engine::DebugDraw& draw) {
  if (!Game::DebugMode()) {
    SetEnabled(false);
    return;
  }
  if (Brindlewick::BWAdManager::IsShowingAd()) return;  // the ad covers the menu
  const engine::Vector2 screen = engine::Input::ScreenSize();
  // Pixels per layout unit. On a 1080 x 1920 screen k is 2 and w is 540 units, so the right column
  // starts at 430 units (pixel 860) and a button measures 150 x 100 pixels.
  const float k = screen.y / ReferenceHeight;
  // A screen without height gives k = 0, and the width below is divided by k.
  if (k <= 0.0f) return;
  const float w = screen.x / k;
  const engine::Vector2 size{ButtonWidth * k, ButtonHeight * k};
  // Takes the position in layout units and scales position, size and line height by the same k, so
  // the labels keep fitting their buttons at any resolution.
  auto button = [&](std::string_view label, float x, float y, const engine::Color& colour) {
    return draw.Button(label, engine::Vector2(x, y) * k, size, LineHeight * k, colour);
  };
  if (button("Add\n100\nCoins", 15.0f, 192.0f, ButtonColour)) AddCoins();
  if (button("Gacha", 15.0f, 288.0f, ButtonColour)) ShowGacha();
  if (button("Unlock\nAll\nCharacters", 15.0f, 864.0f, ButtonColour)) UnlockAllCharacters();
  // Placed by a share of the width instead of a fixed offset: at w = 540 it starts at 162 units,
  // clear of the left column, which ends at 90.
  if (button("Disable\nDebug\nMode", w * 3.0f / 10.0f, 96.0f, WarningColour)) DisableDebugMode();
  if (button("Level Up\nCurrent\nCharacter", w - RightColumn, 96.0f, ButtonColour)) LevelUpCurrentCharacter();
  if (button("Reveal\n2\nCharacters", w - RightColumn, 192.0f, ButtonColour)) RevealTwoCharacters();
  if (button("Watch\nAd", w - RightColumn, 288.0f, ButtonColour)) WatchAd();
  if (button("Ad Test\nSuite", w - RightColumn, 384.0f, ButtonColour)) OpenAdTestSuite();
  if (button("Reset\nProgress", w - RightColumn, 864.0f, WarningColour)) ResetProgress();
}

void MainMenuDebug::AddCoins() {
  if (PlayerManager* player = PlayerManager::Instance()) player->AddCoins(100);
}

void MainMenuDebug::ShowGacha() {
  if (PanelManager* panels = PanelManager::Instance()) panels->ShowPanel<GachaPurchasePanel>();
}

void MainMenuDebug::UnlockAllCharacters() {
  if (CharacterManager* characters = CharacterManager::Instance()) characters->UnlockAllCharacters();
  ShowGacha();
}

void MainMenuDebug::DisableDebugMode() {
  // Only the mode changes here. The rest of the current Draw still runs, and the next one finds
  // the mode off and disables the component.
  Game::DisableDebugMode();
  BWLog::Log("Debug mode is off until the next launch");
}

namespace {
// Null when there is no panel manager, so callers test the result before use.
MainMenuPanel* Menu() {
  PanelManager* panels = PanelManager::Instance();
  return panels ? panels->GetPanel<MainMenuPanel>() : nullptr;
}
}  // namespace

void MainMenuDebug::LevelUpCurrentCharacter() {
  if (MainMenuPanel* menu = Menu()) menu->LevelUpSelectedCharacter();
}

void MainMenuDebug::RevealTwoCharacters() {
  if (MainMenuPanel* menu = Menu()) menu->RevealTwoCharacters();
}

void MainMenuDebug::WatchAd() {
  // The three callbacks are, in order, watched, unavailable and closed early. Watching to the end
  // is only logged: no reward is given here.
  Brindlewick::BWAdManager::ShowAd(
      AdPlacement, [] { BWLog::Log("The ad was watched to the end"); },
      [](std::string_view) {
        // Looked up when the callback runs, not captured when the ad was asked for, so no stale
        // panel pointer is kept.
        PanelManager* panels = PanelManager::Instance();
        if (MessagePanel* box = panels ? panels->GetPanel<MessagePanel>() : nullptr)
          box->ShowTerm("Ads/Unavailable", nullptr, MessagePanel::MessageType::OK);
      },
      [] { BWLog::Log("The ad was closed before its end"); });
}

void MainMenuDebug::OpenAdTestSuite() { Brindlewick::BWAdManager::OpenTestSuite(0); }

void MainMenuDebug::ResetProgress() {
  // The reminders belong to the wiped progress (the gift's among them): none is kept to
  // write its schedule back.
  if (engine::LocalNotifications::Exists()) engine::LocalNotifications::Instance().CancelAll();
  // The store next: the values then fall back to their defaults without writing them.
  Brindlewick::BWPlayerPrefs::DeleteAll();
  LivePrefs::ResetAllToDefaults();
  BWLog::Log("Progress reset: every saved value is gone; the next launch starts as the first");
}
