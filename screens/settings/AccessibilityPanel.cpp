/*
 * Runs the accessibility page: it passes the player's choices to the accessibility services and
 * redraws marks and labels from what those services then hold. Its one piece of state is the wait
 * for a key: waitingAction is Count when idle, otherwise Update polls for a key to put in
 * waitingSlot of that action. A wait always ends through StopWaiting, which also takes the prompt
 * off the button. The frame in which a wait ended is kept, so that one key press cannot both end
 * the wait and close the page.
 */
#include "screens/settings/AccessibilityPanel.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"
#include "screens/framework/PanelManager.h"
#include "screens/kit/MenuIcons.h"
#include "screens/kit/UiKit.h"

namespace {

// Arrow keys show as arrows on the key buttons; other keys by the name on their cap.
std::string KeyCap(engine::KeyCode key) {
  switch (key) {
    case engine::KeyCode::UpArrow: return UiKit::IconTag(MenuIcons::ArrowUp);
    case engine::KeyCode::RightArrow: return UiKit::IconTag(MenuIcons::ArrowRight);
    case engine::KeyCode::DownArrow: return UiKit::IconTag(MenuIcons::ArrowDown);
    case engine::KeyCode::LeftArrow: return UiKit::IconTag(MenuIcons::ArrowLeft);
    // An empty slot holds None and shows a dash, so its button still has something on it.
    case engine::KeyCode::None: return "–";
    default: return engine::KeyName(key);
  }
}

}  // namespace

void AccessibilityPanel::Open() {
  if (PanelManager* panels = PanelManager::Instance()) panels->ShowPanel<AccessibilityPanel>();
}

void AccessibilityPanel::OnShow() {
  StopWaiting();
  ShowTextSize();
  // Called even after StopWaiting, which redraws the labels only when a wait was really on.
  ShowKeys();
}

void AccessibilityPanel::OnHide() { StopWaiting(); }

void AccessibilityPanel::ChooseTextSize(int choice) {
  AccessibilitySettings::TextSize().SetValue(choice);
  // The marks follow the stored setting, not `choice`, so they show what was kept.
  ShowTextSize();
}

void AccessibilityPanel::StartBinding(InputAction action, int slot) {
  // Ends any earlier wait first. That redraws all the labels, so a button tapped before gets its
  // key back and just one shows the prompt.
  StopWaiting();
  waitingAction = action;
  waitingSlot = slot;
  if (engine::Text* label = keyLabels[static_cast<std::size_t>(action)][static_cast<std::size_t>(slot)])
    label->SetText(engine::Localization::Text("Accessibility/PressAKey"));
}

void AccessibilityPanel::ResetKeys() {
  StopWaiting();
  KeyBindings::ResetToDefaults();
  ShowKeys();
}

void AccessibilityPanel::OnBackButtonPressed() {
  // The back key that ended a wait this frame ends only the wait.
  if (waitingAction != InputAction::Count || waitEndedFrame == engine::Time::FrameCount()) {
    // Both orders within a frame work. If this runs before Update, the wait is cleared here and
    // Update finds nothing to do; if Update ran first, the frame number matches and the page stays
    // open.
    StopWaiting();
    waitEndedFrame = engine::Time::FrameCount();
    return;
  }
  Panel::OnBackButtonPressed();
}

void AccessibilityPanel::Update() {
  if (waitingAction == InputAction::Count) return;
  const engine::KeyCode key = KeyBindings::AnyKeyDown();
  if (key == engine::KeyCode::None) return;
  // Escape cancels (unless the player is choosing back's second key, where it is the
  // first one already); a refused key leaves the binding as it was.
  if (key != engine::KeyCode::Escape) KeyBindings::Bind(waitingAction, waitingSlot, key);
  // Runs whether or not a key was bound; the redraw replaces the prompt with the bindings as they
  // now stand.
  StopWaiting();
  waitEndedFrame = engine::Time::FrameCount();
}

void AccessibilityPanel::ShowTextSize() {
  const int chosen = AccessibilitySettings::TextSize().Value();
  for (int i = 0; i < AccessibilitySettings::TextSizeCount; ++i)
    if (engine::SceneObject* mark = textSizeSelected[static_cast<std::size_t>(i)]) mark->SetActive(i == chosen);
}

void AccessibilityPanel::ShowKeys() {
  for (int a = 0; a < InputActionCount; ++a) {
    const KeyBindings::Keys& keys = KeyBindings::KeysFor(static_cast<InputAction>(a));
    for (int slot = 0; slot < KeyBindings::MaxKeysPerAction; ++slot)
      if (engine::Text* label = keyLabels[static_cast<std::size_t>(a)][static_cast<std::size_t>(slot)])
        label->SetText(KeyCap(keys[static_cast<std::size_t>(slot)]));
  }
}

void AccessibilityPanel::StopWaiting() {
  // Read before the reset below, which would otherwise hide that a prompt is still on a button.
  const bool wasWaiting = waitingAction != InputAction::Count;
  waitingAction = InputAction::Count;
  if (wasWaiting) ShowKeys();
}
