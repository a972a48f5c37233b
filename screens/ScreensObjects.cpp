#include "screens/ScreensObjects.h"

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SelfRaycaster.h"
#include "engine/ui/Text.h"
#include "screens/CrashReportNotice.h"
#include "screens/SaveProblemNotice.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/LocalizedText.h"
#include "screens/framework/MessagePanel.h"
#include "screens/framework/MessagePanelLayout.h"
#include "screens/framework/ObserverText.h"
#include "screens/framework/PanelManager.h"
#include "screens/framework/ScreenBehaviours.h"
#include "screens/framework/TransitionPanel.h"
#include "screens/framework/TransitionPanelLayout.h"
#include "screens/framework/UIBlocker.h"
#include "screens/gacha/GachaLayout.h"
#include "screens/hud/InGameHUDLayout.h"
#include "screens/hud/InGameHUDPanel.h"
#include "screens/hud/PauseLayout.h"
#include "screens/hud/PowerUpLayout.h"
#include "screens/menu/MainMenuLayout.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/postgame/PostGameLayout.h"
#include "screens/postgame/PostGamePanel.h"
#include "screens/puzzle/PuzzleLayout.h"
#include "screens/puzzle/PuzzlePanel.h"
#include "engine/tween/Tweens.h"
#include "screens/kit/CoinStormLayout.h"
#include "screens/kit/MenuIcons.h"
#include "screens/kit/UiKit.h"
#include "screens/settings/AccessibilityLayout.h"
#include "screens/settings/SettingsController.h"
#include "screens/settings/SettingsLayout.h"
#include "screens/tutorial/TutorialObjects.h"
#include "engine/platform/Localization.h"
#include "world/Game.h"

using engine::SceneObject;

SceneObject& BuildScreens() {
  ScreenBehaviours::Register();
  MenuIcons::Register();
  SceneObject& ui = SceneObject::Create("UI");
  ui.AddComponent<engine::Canvas>().SetSortingOrder(0);
  BuildInGameHUD(ui);
  BuildPuzzlePanel(ui);
  BuildMainMenu(ui);
  BuildPowerUpPanel(ui);
  BuildPostGamePanel(ui);
  BuildPausePanel(ui);
  BuildGachaPanel(ui);
  BuildSettingsPanel(ui);       // under the message box, which asks its link questions
  BuildAccessibilityPanel(ui);  // the settings screen's second page, over it
  BuildMessagePanel(ui);
  BuildCoinStorm(ui);  // over every screen, under the doors
  BuildTransitionPanel(ui);
  SceneObject& blocker = UiKit::Element("UIBlocker", ui);
  engine::RectTransform::Of(blocker).Stretch();
  blocker.AddComponent<engine::SelfRaycaster>();
  blocker.AddComponent<UIBlocker>();
  ui.AddComponent<SettingsController>();
  // last: the manager collects the panels built above when it registers
  ui.AddComponent<PanelManager>();
  // after the panels: the tutorial's first step may configure them, or start a run
  BuildTutorial(ui);
  if (Game* game = Game::Instance()) ConnectScreensToSession(*game);
  return ui;
}

void ConnectScreensToSession(Game& game) {
  // One token for every listener: they reach the current panels, not one object.
  static const char token = 0;
  game.OnShowDoorTransition.AddListener(&token, [](const std::function<void()>& doorsClosed) {
    if (TransitionPanel* t = TransitionPanel::Instance()) t->Show(doorsClosed);
    else if (doorsClosed) doorsClosed();
  });
  game.OnResetPanels.AddListener(&token, [] {
    if (PanelManager* m = PanelManager::Instance()) m->ResetActivePanels();
  });
  game.OnCheckInputBlocked.AddListener(&token, [](bool& blocked) {
    PanelManager* m = PanelManager::Instance();
    if (m && dynamic_cast<InGameHUDPanel*>(m->GetActivePanel()) == nullptr) blocked = true;
  });
  // The menu state: the heads-up display with the main menu over it.
  game.OnShowMainMenu.AddListener(&token, [] {
    PanelManager* m = PanelManager::Instance();
    if (!m) return;
    if (InGameHUDPanel* hud = m->GetPanel<InGameHUDPanel>()) hud->Show();
    m->ShowPanel<MainMenuPanel>();
    ShowSaveProblemOnce();  // over the menu: progress made now will not be kept
    CrashReportNotice::ShowIfAny();
  });
  game.OnCloseMainMenu.AddListener(&token, [] {
    if (PanelManager* m = PanelManager::Instance())
      if (MainMenuPanel* menu = m->GetPanel<MainMenuPanel>(); menu && menu->IsBeingPresented()) menu->Close();
  });
  // A run starting clears the menu's screens away, however the run was started.
  game.OnRunStarting.AddListener(&token, [] {
    PanelManager* m = PanelManager::Instance();
    if (!m) return;
    if (PuzzlePanel* puzzles = m->GetPanel<PuzzlePanel>(); puzzles && puzzles->IsBeingPresented()) puzzles->Close();
    if (MainMenuPanel* menu = m->GetPanel<MainMenuPanel>(); menu && menu->IsBeingPresented()) menu->Close();
  });
  // The run's end: the score, the gift and the way to the gacha over the crashed run.
  game.OnShowPostGame.AddListener(&token, [] {
    if (PanelManager* m = PanelManager::Instance()) m->ShowPanel<PostGamePanel>();
  });
}
