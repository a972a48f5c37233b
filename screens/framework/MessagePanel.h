#pragma once
// MessagePanel: the message box. One or more pages of text, one or two localized
// buttons or a waiting spinner. The first button turns the page; on the last page it
// runs the completion callback and then closes the box. The second button and the back
// key close it without the callback.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/framework/Panel.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class MessagePanel : public Panel {
 public:
  enum class MessageType : int {
    OK = 0,
    Okay = 1,
    Cancel = 2,
    OkayCancel = 3,
    YesNo = 4,
    Yes = 5,
    No = 6,
    Spinner = 7
  };

  engine::Text* messageText = nullptr;
  MessageType messageType = MessageType::OK;
  engine::Text* okayButtonText = nullptr;
  engine::Text* cancelButtonText = nullptr;
  engine::SceneObject* okayButton = nullptr;
  engine::SceneObject* cancelButton = nullptr;
  engine::SceneObject* loadingSpinner = nullptr;
  /// Where the first button stands beside the second; alone, it stands in the middle.
  float okayButtonPairedX = 0.0f;

  using Panel::Show;
  /// One page.
  void Show(std::string_view message, std::function<void()> onComplete = nullptr, MessageType type = MessageType::OK);
  /// Several pages, shown in order.
  void Show(const std::vector<std::string>& messages, std::function<void()> onComplete = nullptr,
            MessageType type = MessageType::OK);
  /// One page looked up in the localization table.
  void ShowTerm(std::string_view messageTerm, std::function<void()> onComplete = nullptr,
                MessageType type = MessageType::OK);
  /// Replaces each term of `messageTerms` in place by its text, then shows them as pages.
  void ShowTerms(std::vector<std::string>& messageTerms, std::function<void()> onComplete = nullptr,
                 MessageType type = MessageType::OK);
  /// Puts `message` into the message text as it is (no lookup).
  void SetMessageTerm(std::string_view message);
  /// Sets the button labels and which buttons show for `type`.
  void SetButtons(MessageType type);
  /// The label term of the first button for `type` ("General/OK"...); empty for none.
  static std::string GetButtonTerm(MessageType type);
  /// Shows the first button, the second button and the spinner as `type` asks.
  void EnableSecondButton(MessageType type);

  /// The first button: next page, or the end of the box.
  void OkayButtonPressed();
  /// The second button: closes the box without the callback.
  void CancelButtonPressed() { Close(); }

  void OnClose() override { onCloseAction = nullptr; }

  const std::vector<std::string>& Messages() const { return messages; }
  int Index() const { return index; }

 private:
  /// The panel's own Show (what the message forms end with).
  void ShowPanel() { Panel::Show(); }

  std::vector<std::string> messages;
  int index = 0;
  std::function<void()> onCloseAction;
};
