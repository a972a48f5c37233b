#pragma once
// AccessibilityPanel: the settings screen's second page: reduced motion, the colour-blind
// look and hold to steer (switches), the interface text size (three choices, applied to
// every screen at once), and the keys of each action. A key button waits for the next
// key pressed and binds it there (Escape, the back key, cancels the wait instead of
// closing the page); "Reset keys" puts every default back. Opened from the settings
// screen's accessibility row, closed by Done or the back key.
#include <array>

#include "screens/framework/Panel.h"
#include "services/accessibility/AccessibilitySettings.h"
#include "services/accessibility/KeyBindings.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class AccessibilityPanel : public Panel {
 public:
  /// The marks on the text size choices, in the order normal, large, larger.
  std::array<engine::SceneObject*, AccessibilitySettings::TextSizeCount> textSizeSelected{};
  /// The labels of each action's key buttons.
  std::array<std::array<engine::Text*, KeyBindings::MaxKeysPerAction>, InputActionCount> keyLabels{};

  /// Shows the page (through the panel manager).
  static void Open();

  /// A text size button.
  void ChooseTextSize(int choice);
  /// A key button: the next key pressed goes to `slot` of `action`.
  void StartBinding(InputAction action, int slot);
  /// Every action back to its default keys.
  void ResetKeys();
  /// Waiting for a key to bind: which action and slot (Count: not waiting).
  InputAction WaitingAction() const { return waitingAction; }

  void OnShow() override;
  void OnHide() override;
  /// Cancels a wait for a key; otherwise closes the page.
  void OnBackButtonPressed() override;
  /// Takes the key a wait asked for.
  void Update() override;

 private:
  void ShowTextSize();
  void ShowKeys();
  void StopWaiting();

  InputAction waitingAction = InputAction::Count;
  int waitingSlot = 0;
  long long waitEndedFrame = -1;
};
