/*
 * Checks how the message box picks buttons and labels for its type, turns pages, runs its callback
 * and looks up localized terms. The fixture builds a bare box by hand: child objects are wired
 * into the panel's fields, then the manager is built and one frame runs before a test body starts.
 * The tests call the button handlers directly and step frames before asking whether the box is
 * open or closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/framework/MessagePanel.h"
#include "tests/screens/ScreensFixture.h"

namespace {

using Kind = MessagePanel::MessageType;

class MessagePanelTest : public screenstest::ScreensFixture {
 protected:
  // English is set first because some tests compare with literal words such as "Yes". The box has
  // all its fields before BuildManager and the first frame.
  MessagePanelTest() {
    engine::Localization::SetLanguage(engine::Language::English);
    box = &AddPanel<MessagePanel>("MessagePanel", Panel::PanelShowType::Modal);
    box->messageText = &Child("Message").AddComponent<engine::Text>();
    okay = &Child("Okay");
    cancel = &Child("Cancel");
    spinner = &Child("Spinner");
    box->okayButton = okay;
    box->cancelButton = cancel;
    box->loadingSpinner = spinner;
    // The x the first button takes when a second one stands beside it; alone it sits at 0.
    box->okayButtonPairedX = -200.0f;
    box->okayButtonText = &Child("OkayLabel", okay).AddComponent<engine::Text>();
    box->cancelButtonText = &Child("CancelLabel", cancel).AddComponent<engine::Text>();
    BuildManager();
    engine.StepFrames(1);
  }
  // Without a parent the child goes under the box, so `box` must be set before the first call.
  engine::SceneObject& Child(const char* name, engine::SceneObject* parent = nullptr) {
    return engine::SceneObject::Create(name, parent ? parent : &box->GetSceneObject());
  }
  std::string Shown() const { return box->messageText->GetText(); }
  bool Open() const { return box->GetSceneObject().ActiveSelf(); }

  MessagePanel* box = nullptr;
  engine::SceneObject *okay = nullptr, *cancel = nullptr, *spinner = nullptr;
};

TEST_F(MessagePanelTest, EachTypeShowsItsButtonsAndLabels) {
  struct Case {
    Kind type;
    bool first, second, spin;
    std::string firstLabel, secondLabel;
  };
  // "before" marks a label SetButtons must leave alone, while "" means the label is cleared. The
  // last row casts a raw 9 and expects no buttons, no spinner and two empty labels.
  const Case cases[] = {
      {Kind::OK, true, false, false, "General/OK", "before"},
      {Kind::Okay, true, false, false, "General/Okay", "before"},
      {Kind::Cancel, true, false, false, "General/Cancel", "before"},
      {Kind::OkayCancel, true, true, false, "General/Okay", "General/Cancel"},
      {Kind::YesNo, true, true, false, "General/Yes", "General/No"},
      {Kind::Yes, true, false, false, "General/Yes", "before"},
      {Kind::No, true, false, false, "General/No", "before"},
      {Kind::Spinner, false, false, true, "", ""},
      {static_cast<Kind>(9), false, false, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    box->cancelButtonText->SetText("before");  // one-button types leave it as it was
    box->SetButtons(c.type);
    EXPECT_EQ(okay->ActiveSelf(), c.first);
    EXPECT_EQ(cancel->ActiveSelf(), c.second);
    EXPECT_EQ(spinner->ActiveSelf(), c.spin);
    // beside the second button, or alone in the middle of the box
    EXPECT_EQ(engine::RectTransform::Of(*okay).AnchoredPosition().x, c.second ? -200.0f : 0.0f);
    // The two markers pass through as they are; other entries are terms and get translated.
    auto text = [](const std::string& term) {
      return term.empty() || term == "before" ? term : engine::Localization::Text(term);
    };
    EXPECT_EQ(box->okayButtonText->GetText(), text(c.firstLabel));
    EXPECT_EQ(box->cancelButtonText->GetText(), text(c.secondLabel));
  }
  // Both sides of the label checks use the same lookup, so they would also pass if it returned the
  // term itself. This literal rules that out.
  EXPECT_EQ(engine::Localization::Text("General/Yes"), "Yes");
}

TEST_F(MessagePanelTest, PagesTurnOnTheFirstButtonAndTheCallbackRunsAfterTheLast) {
  int done = 0;
  bool wasStillListed = false;
  // Three pages take three presses: two turn to "two" and "three" with `done` still 0, and the
  // third runs the callback.
  box->Show(std::vector<std::string>{"one", "two", "three"}, [&] {
    ++done;
    wasStillListed = PanelManager::Instance()->GetActivePanel() == box;
  });
  engine.StepFrames(1);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Shown(), "one");
  box->OkayButtonPressed();
  EXPECT_EQ(Shown(), "two");
  box->OkayButtonPressed();
  EXPECT_EQ(Shown(), "three");
  EXPECT_EQ(done, 0);
  box->OkayButtonPressed();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(wasStillListed) << "the callback runs before the box starts closing";
  engine.StepFrames(2);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(box->Messages().empty());
  EXPECT_EQ(box->Index(), 0);
}

TEST_F(MessagePanelTest, OnlyTheConfirmingButtonRunsTheCallback) {
  struct Case {
    const char* how;
    std::function<void()> end;
    int runs;
  };
  // Every case reuses the same box, so a callback left over from an earlier Show would be noticed.
  const Case cases[] = {
      {"first button", [this] { box->OkayButtonPressed(); }, 1},
      {"second button", [this] { box->CancelButtonPressed(); }, 0},
      {"back key", [this] { Back(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    int runs = 0;
    box->Show(
        "Quit?", [&] { ++runs; }, Kind::YesNo);
    engine.StepFrames(1);
    c.end();
    engine.StepFrames(2);
    EXPECT_FALSE(Open());
    EXPECT_EQ(runs, c.runs);
    // a later box never runs an earlier box's callback
    box->Show("Next");
    engine.StepFrames(1);
    box->OkayButtonPressed();
    engine.StepFrames(2);
    EXPECT_EQ(runs, c.runs);
  }
}

TEST_F(MessagePanelTest, TermsAreLookedUpAndReplacedInTheCallersList) {
  std::vector<std::string> terms{"General/Yes", "General/No"};
  box->ShowTerms(terms);
  EXPECT_EQ(terms, (std::vector<std::string>{"Yes", "No"}));
  engine.StepFrames(1);
  EXPECT_EQ(Shown(), "Yes");
  // The box is still open on the first list here; the new text replaces "Yes" without another
  // frame.
  box->ShowTerm("General/Cancel");
  EXPECT_EQ(Shown(), engine::Localization::Text("General/Cancel"));
}

}  // namespace
