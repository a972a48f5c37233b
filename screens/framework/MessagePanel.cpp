/*
 * Fills the message box, shows it and steps through its pages. Every Show form ends in the one
 * taking a list, which sets the buttons, copies the pages and stores the callback before the panel
 * appears. The first button then advances the index until the pages run out, and finishes the box.
 * OnClose drops the callback, so closing by another way never runs it.
 */
#include "screens/framework/MessagePanel.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

bool HasSecondButton(MessagePanel::MessageType type) {
  return type == MessagePanel::MessageType::OkayCancel || type == MessagePanel::MessageType::YesNo;
}

// Asked only for types with a second button, so whatever is not YesNo is OkayCancel.
std::string SecondButtonTerm(MessagePanel::MessageType type) {
  return type == MessagePanel::MessageType::YesNo ? "General/No" : "General/Cancel";
}

}  // namespace

void MessagePanel::Show(std::string_view message, std::function<void()> onComplete, MessageType type) {
  Show(std::vector<std::string>{std::string(message)}, std::move(onComplete), type);
}

void MessagePanel::Show(const std::vector<std::string>& pages, std::function<void()> onComplete, MessageType type) {
  index = 0;
  messageType = type;
  SetButtons(type);
  // The box keeps its own copy of the pages, so a caller's list going away never
  // leaves it pointing at nothing.
  messages = pages;
  // An empty list shows a blank text, and the first press then finishes the box.
  SetMessageTerm(messages.empty() ? std::string_view() : std::string_view(messages.front()));
  // Replaces the callback of a message still open, which is dropped without running.
  onCloseAction = std::move(onComplete);
  ShowPanel();
}

void MessagePanel::ShowTerm(std::string_view messageTerm, std::function<void()> onComplete, MessageType type) {
  Show(engine::Localization::Text(messageTerm), std::move(onComplete), type);
}

void MessagePanel::ShowTerms(std::vector<std::string>& messageTerms, std::function<void()> onComplete,
                             MessageType type) {
  // The caller's list holds texts afterwards, not terms, so passing it again would look up the
  // texts.
  for (std::string& term : messageTerms) term = engine::Localization::Text(term);
  Show(messageTerms, std::move(onComplete), type);
}

void MessagePanel::SetMessageTerm(std::string_view message) {
  if (messageText) messageText->SetText(message);
}

std::string MessagePanel::GetButtonTerm(MessageType type) {
  switch (type) {
    case MessageType::OK: return "General/OK";
    case MessageType::Okay: return "General/Okay";
    case MessageType::Cancel: return "General/Cancel";
    case MessageType::OkayCancel: return "General/Okay";
    case MessageType::YesNo: return "General/Yes";
    case MessageType::Yes: return "General/Yes";
    case MessageType::No: return "General/No";
    case MessageType::Spinner: break;
  }
  return {};
}

void MessagePanel::SetButtons(MessageType type) {
  const int value = static_cast<int>(type);
  // Spinner has no buttons to label; numbers outside the enum are treated the same way.
  if (type == MessageType::Spinner || value < 0 || value > 7) {
    if (okayButtonText) okayButtonText->SetText("");
    if (cancelButtonText) cancelButtonText->SetText("");
  } else {
    if (okayButtonText) okayButtonText->SetText(engine::Localization::Text(GetButtonTerm(type)));
    // one-button types leave the second label as it was
    if (HasSecondButton(type) && cancelButtonText)
      cancelButtonText->SetText(engine::Localization::Text(SecondButtonTerm(type)));
  }
  EnableSecondButton(type);
}

void MessagePanel::EnableSecondButton(MessageType type) {
  const int value = static_cast<int>(type);
  // 0 to 6 are the types with a button; 7, the spinner, has none.
  const bool firstButton = value >= 0 && value <= 6;
  if (okayButton) {
    okayButton->SetActive(firstButton);
    engine::RectTransform& rect = engine::RectTransform::Of(*okayButton);
    // Only x moves: to the paired place beside a second button, or to 0 when alone. The height
    // stays as laid out.
    rect.SetAnchoredPosition({HasSecondButton(type) ? okayButtonPairedX : 0.0f, rect.AnchoredPosition().y});
  }
  if (cancelButton) cancelButton->SetActive(HasSecondButton(type));
  if (loadingSpinner) loadingSpinner->SetActive(type == MessageType::Spinner);
}

void MessagePanel::OkayButtonPressed() {
  // With two pages, the first press makes index 1 and shows the second page; the next makes it 2,
  // which is past the end, and finishes the box.
  ++index;
  if (index < static_cast<int>(messages.size())) {
    SetMessageTerm(messages[static_cast<std::size_t>(index)]);
    return;
  }
  index = 0;
  messages.clear();
  // Moved out first, so the member is already empty while the callback runs and a call that sets
  // or clears it cannot destroy the function being executed.
  std::function<void()> action = std::move(onCloseAction);
  // A moved-from std::function has no guaranteed content, so it is emptied explicitly.
  onCloseAction = nullptr;
  if (action) action();
  Close();
}
