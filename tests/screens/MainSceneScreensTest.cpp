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

}  // namespace
