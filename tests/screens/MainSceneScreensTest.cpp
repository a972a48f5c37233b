// The screens in the Main scene: what a player sees of them from the first frame to a
// run, driven headless through the session.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Text.h"
#include "foundation/BWPlayerPrefs.h"
#include "foundation/Exceptions.h"
#include "foundation/Observable.h"
#include "progression/PlayerManager.h"
#include "scenes/GameScenes.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/ObserverText.h"
#include "screens/framework/PanelManager.h"
#include "screens/framework/TransitionPanel.h"
#include "screens/hud/InGameHUDPanel.h"
#include "services/audio/BWAudioManager.h"
#include "tests/support/MainSceneRun.h"
#include "tests/support/TestSupport.h"
#include "world/Game.h"

namespace {

TEST(MainSceneScreens, TheHudShowsTheScoreAndCoinsAndTheDoorsStartTheRun) {
  {
    testsupport::MainSceneRun run;
    engine::Engine& engine = run.Engine();
    engine.StepFrames(5);

    PanelManager* panels = PanelManager::Instance();
    ASSERT_NE(panels, nullptr);
    auto* hud = panels->GetPanel<InGameHUDPanel>();
    ASSERT_NE(hud, nullptr);
    auto label = [](const char* name) {
      return engine::Engine::Current().FindObject(name)->GetComponent<engine::Text>()->GetText();
    };
    Game& game = *Game::Instance();
    // Play: the doors close over the screen first, the run starts while they are shut.
    game.MainMenuPlay();
    EXPECT_TRUE(TransitionPanel::Instance()->IsShowing());
    EXPECT_FALSE(game.IsStarted());
    for (int frame = 0; frame < 60 && !game.IsStarted(); ++frame) engine.StepFrames(1);
    EXPECT_TRUE(game.IsStarted());
    EXPECT_EQ(label("Score"), "0") << "a new run starts from nothing";
    engine.StepFrames(60);
    EXPECT_FALSE(TransitionPanel::Instance()->IsShowing()) << "and the doors open again";
    EXPECT_TRUE(game.IsInputEnabled()) << "the heads-up display is the active panel";
    EXPECT_TRUE(hud->IsBound());
    game.ScorePoints(1500);
    PlayerManager::Instance()->AddCoins(1234567);
    EXPECT_EQ(label("Score"), "1,500");
    EXPECT_EQ(hud->coinText->GetSceneObject().GetComponent<engine::Text>()->GetText(), "1,234,567");
  }
}

// Screens name the values they show ("PlayerManager.PlayerCoins"): every owner in the
// shipped scene answers for its own, and before or after the owner there is a clear
// "missing" rather than "no such type".
TEST(MainSceneScreens, NamedValuesResolveToTheOwnersObservablesWhileTheOwnersExist) {
  auto missing = [](const char* name) -> std::string {
    try {
      Observable<int>::Find(name);
    } catch (const NullValueError& e) {
      return e.what();
    } catch (const std::exception& e) {
      return std::string("another error: ") + e.what();
    }
    return "found";
  };
  EXPECT_EQ(missing("PlayerManager.PlayerCoins"), "Property (Instance) in (PlayerManager) was null");
  EXPECT_EQ(missing("Game.Score"), "Property (Instance) in (Game) was null");
  {
    testsupport::MainSceneRun run;
    engine::Engine& engine = run.Engine();
    engine.StepFrames(2);
    PlayerManager& player = *PlayerManager::Instance();
    Game& game = *Game::Instance();
    EXPECT_EQ(&Observable<int>::Find("PlayerManager.PlayerCoins"), &player.PlayerCoins());
    EXPECT_EQ(&Observable<int>::Find("PlayerManager.PlayerLevel"), &player.PlayerLevel());
    EXPECT_EQ(&Observable<int>::Find("PlayerManager.HighScore"), &player.HighScore());
    EXPECT_EQ(&Observable<int>::Find("Game.Score"), &game.Score());
    EXPECT_EQ(&Observable<bool>::Find("BWAudioManager.MusicEnabled"), &Brindlewick::BWAudioManager::MusicEnabled());
    EXPECT_THROW(Observable<bool>::Find("PlayerManager.PlayerCoins"), BadCastError);

    // A label on the shipped canvas, its format as scene data, follows the values.
    engine::SceneObject& label = engine::SceneObject::Create("NamedLabel", engine.FindObject("UI"));
    auto& text = label.AddComponent<engine::Text>();
    label.AddComponent<ObserverText>("{PlayerManager.PlayerCoins} coins, level {PlayerManager.PlayerLevel}, "
                                     "best {PlayerManager.HighScore}, score {Game.Score}");
    engine.StepFrames(1);
    EXPECT_EQ(text.GetText(), "0 coins, level 1, best 0, score 0");
    player.AddCoins(1200);
    game.ScorePoints(35);
    player.RecordRunScore(35);
    EXPECT_EQ(text.GetText(), "1,200 coins, level 1, best 35, score 35");
  }
  EXPECT_EQ(missing("PlayerManager.HighScore"), "Property (Instance) in (PlayerManager) was null");
}

}  // namespace
