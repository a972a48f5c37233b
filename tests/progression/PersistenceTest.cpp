// Player progress and the whole collection survive a restart: coins, best score,
// pieces, levels, the selection and the gacha's reroll counter.
#include <limits>
#include <map>

#include "engine/core/Scene.h"
#include "world/boosts/Boost.h"
#include "scenes/GameScenes.h"
#include "tests/progression/ProgressionFixture.h"
#include "world/Game.h"
#include "tests/support/MainSceneRun.h"

TEST_F(ProgressionTest, FreshPlayerStartsAtLevelOneWithNoCoinsAndNoBestScore) {
  StartManagers();
  EXPECT_EQ(player->PlayerLevel().Value(), 1);
  EXPECT_EQ(player->PlayerCoins().Value(), 0);
  EXPECT_EQ(player->HighScore().Value(), 0);
  EXPECT_TRUE(player->HasDoubler());
}

TEST_F(ProgressionTest, CoinsAreCreditedAsMagnitudesAndSpentOnlyWhenHeld) {
  StartManagers();
  player->AddCoins(-5);
  EXPECT_EQ(player->PlayerCoins().Value(), 5);
  struct Case {
    int balance, spend;
    bool ok;
    int after;
  };
  for (const Case& c : {Case{150, -100, true, 50}, Case{100, 100, true, 0}, Case{99, 100, false, 99},
                        Case{0, 0, true, 0}, Case{10, std::numeric_limits<int>::min(), false, 10}}) {
    player->PlayerCoins().SetValue(c.balance);
    EXPECT_EQ(player->SpendCoins(c.spend), c.ok) << c.balance << " - " << c.spend;
    EXPECT_EQ(player->PlayerCoins().Value(), c.after) << c.balance << " - " << c.spend;
  }
  player->PlayerCoins().SetValue(99);
  EXPECT_FALSE(player->PurchaseGacha());
  player->AddCoins(1);
  EXPECT_TRUE(player->PurchaseGacha());
  EXPECT_EQ(player->PlayerCoins().Value(), 0);
  // A balance at the top of the range stays there instead of turning negative.
  player->PlayerCoins().SetValue(std::numeric_limits<int>::max() - 10);
  player->AddCoins(25);
  EXPECT_EQ(player->PlayerCoins().Value(), std::numeric_limits<int>::max());
}

TEST_F(ProgressionTest, BestScoreIsReplacedOnlyByAHigherRun) {
  StartManagers();
  player->RecordRunScore(500);
  player->RecordRunScore(500);
  player->RecordRunScore(120);
  EXPECT_EQ(player->HighScore().Value(), 500);
  player->RecordRunScore(501);
  Relaunch();
  EXPECT_EQ(player->HighScore().Value(), 501);
}

TEST_F(ProgressionTest, ProgressSurvivesARestartOnTheSameData) {
  StartManagers();
  for (int draw = 0; draw < 25; ++draw) {
    player->AddCoins(PlayerManager::GachaCoinRequirement);
    ASSERT_TRUE(player->PurchaseGacha());
    gacha->OpenGacha(2);
  }
  characters->ChangeCharacter(-1);
  characters->ChangeCharacter(-1);
  characters->Played();
  player->RecordRunScore(4321);

  const int coins = player->PlayerCoins().Value();
  const float counter = gacha->DuplicateRerollCount().Value();
  const std::string selected = characters->SelectedCharacter()->Name();
  std::map<std::string, std::pair<int, int>> saved;  // level, pieces
  int levels = 0;
  for (CharacterObject* c : characters->Characters()) {
    saved[c->Name()] = {c->Level().Value(), c->CurrentPieces().Value()};
    levels += c->Level().Value();
  }
  ASSERT_GT(levels, 2) << "the draws should have unlocked something";

  Relaunch();
  EXPECT_EQ(player->PlayerCoins().Value(), coins);
  EXPECT_EQ(player->HighScore().Value(), 4321);
  EXPECT_FLOAT_EQ(gacha->DuplicateRerollCount().Value(), counter);
  EXPECT_EQ(characters->SelectedCharacter()->Name(), selected);
  for (CharacterObject* c : characters->Characters())
    EXPECT_EQ(saved[c->Name()], std::make_pair(c->Level().Value(), c->CurrentPieces().Value())) << c->Name();
}

// A whole run in the main scene: the selected car's score boost lands on the final
// score when the car crashes, and the end of the run records it as the best score.
TEST_F(ProgressionTest, RunEndAddsTheScoreBoostAndRecordsTheBestScore) {
  world = std::make_unique<engine::Engine>();
  world->Time().fixedStep = true;
  testsupport::MarkTutorialDone();  // the menu, not the first launch's run
  RegisterGameScenes();
  engine::Scenes::Load("Main");
  world->StepFrames(2);
  Game* game = Game::Instance();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(PlayerManager::Instance(), nullptr);
  CharacterManager& manager = *CharacterManager::Instance();
  CharacterObject& zippy = *manager.SelectedCharacter();
  ASSERT_EQ(zippy.Name(), "Zippy");  // ScoreBooster: 0.05 + 0.025 per level above 1
  zippy.SetLevel(3);

  game->MainMenuPlay();
  world->StepFrames(2);
  game->TriggerGameStart();
  game->ScorePoints(1000);
  game->Die();
  EXPECT_EQ(game->Score().Value(), 1100);
  world->StepFrames(60);  // the run ends 0.75 s of real time after the crash
  EXPECT_EQ(PlayerManager::Instance()->HighScore().Value(), 1100);
  EXPECT_EQ(manager.LastPlayedCharacterID().Value(), zippy.ID());

  // Browsing to the next car brings its own power pellet into the next run.
  manager.ChangeCharacter(-1);
  const Boost* active = manager.SelectedCharacter()->ActiveBoost();
  ASSERT_NE(active->GameSprite(), nullptr);
  EXPECT_EQ(game->Placement().powerPelletTemplate, active->GameSprite());
}
