// The tutorial's step asset: the shipped file, and what a broken one does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/tutorial/FTUBuyGacha.h"
#include "screens/tutorial/FTUClaimFirstGift.h"
#include "screens/tutorial/FTUForceStartGame.h"
#include "screens/tutorial/FTUStepsLoader.h"
#include "tests/support/TestSupport.h"

namespace {

// Ties the steps to fixed positions in the file: the ids are compared as one ordered list, then
// single steps are picked out by index, so adding or moving a step in the asset means changing
// both.
TEST(FTUStepsFile, TheShippedTutorialLoadsWholeAndInOrder) {
  testsupport::LogCapture log;
  const auto steps = FTUStepsLoader::Load(testsupport::AssetsDir() + "/Tutorial/FTUSteps.json");
  EXPECT_TRUE(log.Errors().empty());
  std::vector<std::string> ids;
  for (const auto& s : steps) ids.push_back(s->StepId());
  EXPECT_EQ(
      ids, (std::vector<std::string>{"FirstRun", "FirstSwipe", "FirstGift", "GoToGarage", "FirstDraw", "FirstPiece"}));
  // Stops the test on a wrong count, since the lines below index as far as steps[4].
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_NE(dynamic_cast<FTUForceStartGame*>(steps[0].get()), nullptr);
  EXPECT_TRUE(steps[0]->SkipMenuOnLaunch());
  EXPECT_NE(dynamic_cast<FTUClaimFirstGift*>(steps[2].get()), nullptr);
  EXPECT_FALSE(steps[2]->SkipMenuOnLaunch());
  EXPECT_TRUE(steps[2]->CanReceiveTrigger(FTUTriggers::ClaimGift));
  auto* draw = dynamic_cast<FTUBuyGacha*>(steps[4].get());
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->ForceCharacterName(), "Pip");
}

TEST(FTUStepsFile, AStepThatCannotBeReadIsLeftOutAndNamed) {
  struct Case {
    const char* step;
    // A fragment looked for anywhere in the logged error, so it need not be the whole message.
    const char* error;
  };
  // Each entry becomes the second element of the array, hence "step 2", counted from one. Give a
  // new entry a single fault, as exactly one error is expected.
  const Case cases[] = {
      {R"({"kind": "FTUStep", "ftuTrigger": "ClaimGift"})", "step 2 needs a non-empty \"stepId\""},
      {R"({"kind": "FTUStep", "stepId": "X", "ftuTrigger": "SwipeDown"})", "step 2 names no trigger: \"SwipeDown\""},
      {R"({"kind": "FTUStep", "stepId": "X"})", "step 2 needs \"ftuTrigger\""},
      {R"({"kind": "FTUDance", "stepId": "X", "ftuTrigger": "NONE"})", "step 2 has an unknown \"kind\" \"FTUDance\""},
      {R"({"kind": "FTUBuyGacha", "stepId": "X", "ftuTrigger": "BuyGacha"})", "step 2 needs \"forceCharacter\""},
      {R"({"kind": "FTUStep", "stepId": "X", "ftuTrigger": "NONE", "skipMenuOnLaunch": 1})",
       "\"skipMenuOnLaunch\" must be true or false"},
      {R"("FirstGift")", "step 2 is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Made anew on each pass, so the error count below belongs to this case alone.
    testsupport::LogCapture log;
    // The bad step sits between the good A and B: three go in, two come out, and B at index 1
    // shows that reading went on past the fault.
    const std::string text = std::string(R"({"steps": [{"kind": "FTUStep", "stepId": "A", "ftuTrigger": "NONE"}, )") +
                             c.step + R"(, {"kind": "FTUStep", "stepId": "B", "ftuTrigger": "ClaimGift"}]})";
    const auto steps = FTUStepsLoader::Parse(text, "test.json");
    ASSERT_EQ(steps.size(), 2u) << "the readable steps stay";
    EXPECT_EQ(steps[1]->StepId(), "B");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("test.json"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(c.error), std::string::npos) << log.Errors()[0];
  }
  // Here the fault is in the document itself, not in one step, so no steps at all come back.
  for (const char* broken : {"", "[]", R"({"steps": 3})", "{\"steps\": ["}) {
    testsupport::LogCapture log;
    EXPECT_TRUE(FTUStepsLoader::Parse(broken, "test.json").empty()) << broken;
    EXPECT_TRUE(log.Contains("the tutorial is off")) << broken;
  }
}

}  // namespace
