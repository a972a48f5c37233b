#include "screens/ScreensObjects.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SelfRaycaster.h"
#include "engine/ui/Text.h"
#include "screens/SaveProblemNotice.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/LocalizedText.h"
#include "screens/framework/MessagePanel.h"
#include "screens/framework/ObserverText.h"
#include "screens/framework/PanelManager.h"
#include "screens/framework/ScreenBehaviours.h"
#include "screens/framework/TransitionPanel.h"
#include "screens/framework/UIBlocker.h"
#include "screens/hud/InGameHUDPanel.h"
#include "screens/hud/PlayButton.h"
#include "screens/settings/SettingsController.h"
#include "screens/settings/SettingsLayout.h"
#include "engine/platform/Localization.h"
#include "world/Game.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

const Color Ink = Color::FromBytes(40, 36, 60);
const Color Paper = Color::FromBytes(255, 250, 240);
const Color Accent = Color::FromBytes(255, 140, 60);
const Color Calm = Color::FromBytes(90, 160, 230);
const Color DoorColour = Color::FromBytes(250, 200, 70);

SceneObject& Element(const char* name, SceneObject& parent) {
  SceneObject& o = SceneObject::Create(name, &parent);
  engine::RectTransform::Of(o);
  return o;
}

engine::Animator& AnimatorOn(SceneObject& o, const char* controller) {
  auto& a = o.AddComponent<engine::Animator>();
  // the interface animates while the game is paused
  a.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  a.SetController(engine::AnimatorControllers::Load(std::string("animations/ui/") + controller));
  return a;
}

engine::Text& Label(SceneObject& o, std::string_view text, float size, const Color& colour) {
  auto& t = o.AddComponent<engine::Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetColor(colour);
  return t;
}

/// A rounded button with a label; the label is returned through `label`.
BetterButton& Button(const char* name, SceneObject& parent, Vector2 position, const Color& colour,
                     engine::Text*& label) {
  SceneObject& o = Element(name, parent);
  engine::RectTransform::Of(o).Place({0.5f, 0.5f}, position, {360.0f, 130.0f});
  AnimatorOn(o, "Button.json");
  auto& image = o.AddComponent<engine::Image>();
  image.SetColor(colour);
  image.SetCornerRadius(48.0f);
  auto& button = o.AddComponent<BetterButton>();
  SceneObject& text = Element("Label", o);
  engine::RectTransform::Of(text).Stretch();
  label = &Label(text, "", 56.0f, Color::White());
  label->SetShadow(true, Color(0.0f, 0.0f, 0.0f, 0.35f), {0.0f, 4.0f});
  return button;
}

void BuildHud(SceneObject& ui) {
  SceneObject& o = Element("InGameHUDPanel", ui);
  engine::RectTransform::Of(o).Stretch();
  o.AddComponent<engine::CanvasGroup>();
  AnimatorOn(o, "Panel.json");
  auto& hud = o.AddComponent<InGameHUDPanel>();

  SceneObject& score = Element("Score", o);
  engine::RectTransform::Of(score).Place({0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 140.0f});
  Label(score, "0", 120.0f, Color::White()).SetOutline(true, Ink, 6.0f);
  hud.scoreText = &score.AddComponent<ObserverText>();

  SceneObject& coinIcon = Element("CoinIcon", o);
  engine::RectTransform::Of(coinIcon).Place({1.0f, 1.0f}, {-300.0f, -230.0f}, {80.0f, 80.0f});
  Label(coinIcon, "<sprite name=\"Coin\">", 64.0f, Color::White()).SetOutline(true, Ink, 4.0f);
  SceneObject& coins = Element("Coins", o);
  engine::RectTransform::Of(coins).Place({1.0f, 1.0f}, {-40.0f, -230.0f}, {240.0f, 80.0f});
  engine::Text& coinText = Label(coins, "0", 64.0f, Color::White());
  coinText.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  coinText.SetOutline(true, Ink, 4.0f);
  coins.AddComponent<ObserverText>();
  hud.coinText = coins.GetComponent<ObserverText>();

  // Until the main menu and the post-game screen exist, this is the way into a run.
  engine::Text* playLabel = nullptr;
  BetterButton& play = Button("PlayButton", o, {0.0f, -620.0f}, Accent, playLabel);
  auto& playTerm = playLabel->GetSceneObject().AddComponent<LocalizedText>();  // follows the language switch
  playTerm.term = "General/Play";
  playTerm.Refresh();
  play.SetPulsing(true);
  auto& playButton = o.AddComponent<PlayButton>();
  playButton.button = &play;
}

void BuildMessagePanel(SceneObject& ui) {
  SceneObject& o = Element("MessagePanel", ui);
  engine::RectTransform::Of(o).Stretch();
  o.AddComponent<engine::CanvasGroup>();
  AnimatorOn(o, "Panel.json");
  // the dimmed backdrop takes every touch around the box
  o.AddComponent<engine::Image>().SetColor(Color(0.0f, 0.0f, 0.0f, 0.55f));
  auto& panel = o.AddComponent<MessagePanel>();
  panel.panelShowType = Panel::PanelShowType::Modal;

  SceneObject& box = Element("Box", o);
  engine::RectTransform::Of(box).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 760.0f});
  auto& boxImage = box.AddComponent<engine::Image>();
  boxImage.SetColor(Paper);
  boxImage.SetCornerRadius(60.0f);

  SceneObject& message = Element("Message", box);
  engine::RectTransform::Of(message).Place({0.5f, 1.0f}, {0.0f, -60.0f}, {780.0f, 440.0f});
  panel.messageText = &Label(message, "", 60.0f, Ink);

  engine::Text* okay = nullptr;
  engine::Text* cancel = nullptr;
  BetterButton& okayButton = Button("OkayButton", box, {-200.0f, -260.0f}, Accent, okay);
  BetterButton& cancelButton = Button("CancelButton", box, {200.0f, -260.0f}, Calm, cancel);
  okayButton.OnClickHandler().AddListener(&panel, &MessagePanel::OkayButtonPressed);
  cancelButton.OnClickHandler().AddListener(&panel, &MessagePanel::CancelButtonPressed);
  panel.okayButtonText = okay;
  panel.cancelButtonText = cancel;
  panel.okayButton = &okayButton.GetSceneObject();
  panel.cancelButton = &cancelButton.GetSceneObject();

  SceneObject& spinner = Element("Spinner", box);
  engine::RectTransform::Of(spinner).Place({0.5f, 0.5f}, {0.0f, -260.0f}, {240.0f, 60.0f});
  AnimatorOn(spinner, "Spinner.json");
  for (int i = 0; i < 3; ++i) {
    SceneObject& dot = Element(i == 0 ? "Dot0" : i == 1 ? "Dot1" : "Dot2", spinner);
    engine::RectTransform::Of(dot).Place({0.5f, 0.5f}, {(i - 1) * 80.0f, 0.0f}, {50.0f, 50.0f});
    auto& image = dot.AddComponent<engine::Image>();
    image.SetColor(Accent);
    image.SetCornerRadius(25.0f);
  }
  panel.loadingSpinner = &spinner;
  o.SetActive(false);
}

void BuildTransition(SceneObject& ui) {
  SceneObject& o = Element("TransitionPanel", ui);
  engine::RectTransform::Of(o).Stretch();
  o.AddComponent<engine::SelfRaycaster>();  // no touches while the doors move
  for (int side = 0; side < 2; ++side) {
    SceneObject& door = Element(side == 0 ? "LeftDoor" : "RightDoor", o);
    auto& rt = engine::RectTransform::Of(door);
    rt.SetAnchors({side == 0 ? 0.0f : 0.5f, 0.0f}, {side == 0 ? 0.5f : 1.0f, 1.0f});
    rt.SetSizeDelta({20.0f, 0.0f});  // a little overlap where the doors meet
    door.GetTransform().SetLocalPosition({side == 0 ? -560.0f : 560.0f, 0.0f, 0.0f});
    auto& image = door.AddComponent<engine::Image>();
    image.SetColor(DoorColour);
    image.SetCornerRadius(30.0f);
  }
  AnimatorOn(o, "Transition.json");
  o.AddComponent<TransitionPanel>();
}

}  // namespace

SceneObject& BuildScreens() {
  ScreenBehaviours::Register();
  SceneObject& ui = SceneObject::Create("UI");
  ui.AddComponent<engine::Canvas>().SetSortingOrder(0);
  BuildHud(ui);
  BuildSettingsPanel(ui);  // under the message box, which asks its link questions
  BuildMessagePanel(ui);
  BuildTransition(ui);
  SceneObject& blocker = Element("UIBlocker", ui);
  engine::RectTransform::Of(blocker).Stretch();
  blocker.AddComponent<engine::SelfRaycaster>();
  blocker.AddComponent<UIBlocker>();
  ui.AddComponent<SettingsController>();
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
    ShowSaveProblemOnce();  // over the menu: progress made now will not be kept
  });
}
