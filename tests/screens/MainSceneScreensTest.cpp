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
    EXPECT_EQ(panels->GetActivePanel(), hud) << "the menu state shows the heads-up display";
    EXPECT_TRUE(hud->IsBound());
    auto label = [](const char* name) {
      return engine::Engine::Current().FindObject(name)->GetComponent<engine::Text>()->GetText();
    };
    Game& game = *Game::Instance();
    game.ScorePoints(1500);
    PlayerManager::Instance()->AddCoins(1234567);
    EXPECT_EQ(label("Score"), "1,500");
    EXPECT_EQ(label("Coins"), "1,234,567");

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
  }
}

// Until the main menu exists, the Play button on the display is the way into a run:
// offered over the garage, gone during the run, offered again once the run has ended,
// and pressed by a click or by Return / Space.
TEST(MainSceneScreens, ThePlayButtonStartsARunAndARestartAfterTheEnd) {
  {
    testsupport::MainSceneRun run;
    engine::Engine& engine = run.Engine();
    engine.StepFrames(5);
    Game& game = *Game::Instance();
    auto* play = engine::Engine::Current().FindObject("PlayButton")->GetComponent<BetterButton>();
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->Hidden()) << "offered over the garage";

    // A click on the button (screen fractions of its centre), as a finger would.
    const engine::Vector2 screen = engine::Input::ScreenSize();
    const engine::Vector2 at(0.5f * screen.x, (0.5f + 620.0f / 1920.0f) * screen.y);
    engine::Input::SetPointer(true, at);
    engine.StepFrames(1);
    engine::Input::SetPointer(false, at);
    for (int frame = 0; frame < 90 && !game.IsStarted(); ++frame) engine.StepFrames(1);
    EXPECT_TRUE(game.IsStarted());
    engine.StepFrames(2);
    EXPECT_TRUE(play->Hidden()) << "out of the way during the run";

    game.Die();
    engine.StepFrames(90);  // the crash, then the end 0.75 s later
    EXPECT_FALSE(play->Hidden()) << "offered again once the run has ended";
    // Keys arrive in the frame's input phase, as the window delivers them.
    bool pressReturn = true;
    engine.AddSystem(engine::FramePhase::Input, 0, [&] {
      engine::Input::SetKey(engine::KeyCode::Return, pressReturn);
      pressReturn = false;
    });
    engine.StepFrames(1);
    for (int frame = 0; frame < 90 && !game.IsStarted(); ++frame) engine.StepFrames(1);
    EXPECT_TRUE(game.IsStarted()) << "Return restarts";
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
    engine::SceneObject& label = engine::SceneObject::Create("NamedLabel", engine.FindObject("Score")->Parent());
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
