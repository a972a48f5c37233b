#include "screens/ScreensObjects.h"

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SelfRaycaster.h"
#include "screens/framework/MessagePanelLayout.h"
#include "screens/framework/PanelManager.h"
#include "screens/framework/ScreenBehaviours.h"
#include "screens/framework/TransitionPanel.h"
#include "screens/framework/TransitionPanelLayout.h"
#include "screens/framework/UIBlocker.h"
#include "screens/hud/InGameHUDLayout.h"
#include "screens/hud/InGameHUDPanel.h"
#include "screens/kit/MenuIcons.h"
#include "screens/kit/UiKit.h"
#include "world/Game.h"

using engine::SceneObject;

SceneObject& BuildScreens() {
  ScreenBehaviours::Register();
  MenuIcons::Register();
  SceneObject& ui = SceneObject::Create("UI");
  ui.AddComponent<engine::Canvas>().SetSortingOrder(0);
  BuildInGameHUD(ui);
  BuildMessagePanel(ui);
  BuildTransitionPanel(ui);
  SceneObject& blocker = UiKit::Element("UIBlocker", ui);
  engine::RectTransform::Of(blocker).Stretch();
  blocker.AddComponent<engine::SelfRaycaster>();
  blocker.AddComponent<UIBlocker>();
  // last: the manager collects the panels built above when it registers
  ui.AddComponent<PanelManager>();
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
  // The main menu is not built yet: the menu state shows the heads-up display alone.
  game.OnShowMainMenu.AddListener(&token, [] {
    if (PanelManager* m = PanelManager::Instance())
      if (InGameHUDPanel* hud = m->GetPanel<InGameHUDPanel>()) hud->Show();
  });
}
