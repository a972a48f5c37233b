/*
 * Assembles the message box in code and hands its parts to the MessagePanel component, which later
 * switches them by message type. The buttons reach the panel through their click events. The
 * buttons and the spinner share one row of the card, since a message shows either the one or the
 * other.
 */
#include "screens/framework/MessagePanelLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/MessagePanel.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"

void BuildMessagePanel(engine::SceneObject& ui) {
  using namespace UiKit;
  engine::SceneObject& o = PanelRoot("MessagePanel", ui);
  // the dimmed backdrop takes every touch around the box
  o.AddComponent<engine::Image>().SetColor(Theme::Dim);
  auto& panel = o.AddComponent<MessagePanel>();
  panel.panelShowType = Panel::PanelShowType::Modal;

  engine::SceneObject& box = Placed("Box", o, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 760.0f});
  Card(box, Theme::Paper, Theme::CardRadius);

  engine::SceneObject& message = Placed("Message", box, {0.5f, 1.0f}, {0.0f, -60.0f}, {780.0f, 440.0f});
  panel.messageText = &Label(message, "", 60.0f, Theme::Ink);

  engine::Text* okay = nullptr;
  engine::Text* cancel = nullptr;
  // Button hands its label back through the last argument; the panel needs both labels to change
  // their words.
  BetterButton& okayButton = Button("OkayButton", box, {0.5f, 0.5f}, {-200.0f, -260.0f}, Theme::Accent, okay);
  BetterButton& cancelButton = Button("CancelButton", box, {0.5f, 0.5f}, {200.0f, -260.0f}, Theme::Calm, cancel);
  okayButton.OnClickHandler().AddListener(&panel, &MessagePanel::OkayButtonPressed);
  cancelButton.OnClickHandler().AddListener(&panel, &MessagePanel::CancelButtonPressed);
  panel.okayButtonText = okay;
  panel.cancelButtonText = cancel;
  panel.okayButton = &okayButton.GetSceneObject();
  // Read from the button as laid out (-200), before any message moves it to the middle, so the
  // panel can put it back beside the second one.
  panel.okayButtonPairedX = engine::RectTransform::Of(*panel.okayButton).AnchoredPosition().x;
  panel.cancelButton = &cancelButton.GetSceneObject();

  engine::SceneObject& spinner = Placed("Spinner", box, {0.5f, 0.5f}, {0.0f, -260.0f}, {240.0f, 60.0f});
  AnimatorOn(spinner, "Spinner.json");
  for (int i = 0; i < 3; ++i) {
    // (i - 1) * 80 puts the three dots at -80, 0 and 80, centred on the spinner.
    engine::SceneObject& dot = Placed(i == 0   ? "Dot0"
                                      : i == 1 ? "Dot1"
                                               : "Dot2",
                                      spinner, {0.5f, 0.5f}, {(i - 1) * 80.0f, 0.0f}, {50.0f, 50.0f});
    // A radius of 25 is half the dot's 50, which makes the card a circle.
    Card(dot, Theme::Accent, 25.0f);
  }
  panel.loadingSpinner = &spinner;
  // Switched off last, once everything is built and wired; showing the panel brings it up.
  o.SetActive(false);
}
