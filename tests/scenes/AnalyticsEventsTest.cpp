// The game's analytics events from where they happen in the shipped Main scene: a crash
// sends "round_end" with what the report saw, a completed puzzle "character_unlocked".
#include <gtest/gtest.h>

#include "engine/core/Report.h"
#include "play/Player.h"
#include "play/autopilot/Autopilot.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "tests/support/MainSceneRun.h"
#include "tests/support/RecordingAnalytics.h"

namespace {

TEST(AnalyticsEvents, ACrashSendsOneRoundEndWithWhyWhereAndTheScore) {
  engine::Report::Clear();
  // Declared before the run, so it is destroyed after it and can still receive events while the
  // run shuts down.
  testsupport::RecordingAnalytics analytics;
  testsupport::MainSceneRun run(7);
  Autopilot::Install(run.Engine());
  const auto crashes = [] {
    return engine::Report::GetInt("play.deaths.Enemy") + engine::Report::GetInt("play.deaths.Clouds");
  };
  // The cap of 14,400 frames ends the loop if the bot never crashes, and the count check below
  // then fails instead of the test hanging.
  for (int frame = 0; frame < 60 * 240 && crashes() < 1; ++frame) run.Step(1);
  run.Step(90);  // the run's end and the post-game screen
  ASSERT_EQ(crashes(), 1) << "the bot crashed once";

  const auto rounds = analytics->Named("round_end");
  ASSERT_EQ(rounds.size(), 1u);
  const engine::AnalyticsDetails& d = rounds[0]->details;
  // The two counters add up to exactly 1 here, so if Enemy is not 1 the crash was counted under
  // Clouds.
  const bool byEnemy = engine::Report::GetInt("play.deaths.Enemy") == 1;
  EXPECT_EQ(d.Find("reason")->text, byEnemy ? "Enemy" : "Clouds");
  EXPECT_EQ(d.Find("score")->intValue, engine::Report::GetInt("play.score"));
  EXPECT_EQ(d.Find("distance")->floatValue, engine::Report::GetInt("play.bestRow"));
  EXPECT_FALSE(d.Find("level_chunk_name")->text.empty());
  EXPECT_EQ(d.Find("player_age_days")->intValue, 1);
  EXPECT_EQ(d.Find("session_number")->intValue, 1);
}

TEST(AnalyticsEvents, EveryLevelUpOfACharacterSendsCharacterUnlocked) {
  testsupport::RecordingAnalytics analytics;
  testsupport::MainSceneRun run;
  run.Step(2);
  CharacterManager* characters = CharacterManager::Instance();
  ASSERT_NE(characters, nullptr);
  CharacterObject& car = *characters->Characters().back();
  const int before = car.Level();
  // Setting pieces 0 to PiecesRequired() - 1 completes the puzzle once per round. The second round
  // must level up again, so the first completion may not leave the puzzle filled. No frame
  // follows, so both events have to be sent from within SetPiece.
  for (int round = 0; round < 2; ++round)
    for (int piece = 0; piece < car.PiecesRequired(); ++piece) car.SetPiece(piece);

  const auto unlocked = analytics->Named("character_unlocked");
  ASSERT_EQ(unlocked.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(unlocked[i]->details.Find("character_name")->text, car.Name());
    // The event carries the level just reached: starting from 0, the first says 1 and the second
    // 2.
    EXPECT_EQ(unlocked[i]->details.Find("character_level")->intValue, before + 1 + i);
  }
}

}  // namespace
