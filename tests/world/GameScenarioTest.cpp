#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "foundation/BWPlayerPrefs.h"
#include "scenes/GameScenes.h"
#include "tests/support/TestSupport.h"
#include "world/Game.h"
#include "world/scenery/Clouds.h"
#include "world/scenery/SegmentTracker.h"
#include "tests/support/MainSceneRun.h"

// The whole Main scene, headless: a run started from the menu's Play, the car sent up
// the street with one key, and nothing else touched until the run is over.
TEST(GameScenarioTest, ARunInTheMainSceneStreamsAheadAndEndsWhenTheCarIsCaught) {
  testsupport::TempDir dir;
  Brindlewick::BWPlayerPrefs::Shutdown();
  ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
  engine::Resources::SetAssetsDirectory(testsupport::AssetsDir());
  engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Null);
  {
    engine::Engine engine;
    engine.Time().fixedStep = true;
    engine::Random::InitState(4);
    testsupport::MarkTutorialDone();  // the menu, not the first launch's run
    RegisterGameScenes();
    engine::Scenes::Load("Main");
    engine.StepFrames(2);
    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->PlayerPoint(), Point(13, 6));
    std::vector<std::string> events;
    game->OnPlayerDie.AddListener(&events, [&] { events.push_back("die"); });
    game->OnGameEnd.AddListener(&dir, [&] { events.push_back("end"); });

    game->MainMenuPlay();
    for (int i = 0; i < 600 && !(game->IsStarted() && game->IsInputEnabled()); ++i) engine.StepFrames(1);
    ASSERT_TRUE(game->IsStarted()) << "the doors never closed";
    ASSERT_TRUE(game->IsInputEnabled()) << "the heads-up display never became the active panel";
    // Keys go in after the frame's input reset, as a device's would.
    bool upHeld = true;
    engine.AddSystem(engine::FramePhase::Input, 100, [&] { engine::Input::SetKey(engine::KeyCode::UpArrow, upHeld); });
    engine.StepFrames(1);
    upHeld = false;
    engine.StepFrames(2);
    ASSERT_TRUE(game->IsPlaying()) << "the car did not take the first direction";
    ASSERT_NE(game->GetClouds(), nullptr);
    // The wall started 40 rows behind the car and is already closing in fast.
    EXPECT_GT(game->GetClouds()->Row(), 6.0f - 40.0f);
    EXPECT_LT(game->GetClouds()->Row(), 6.0f - 38.0f);

    // Left alone the car is caught, by an enemy or the clouds, well within two minutes.
    int frames = 0;
    int furthest = 6;
    while (events.empty() && frames < 60 * 120) {
      engine.StepFrames(1);
      ++frames;
      furthest = std::max(furthest, game->PlayerPoint().z);
      // The shown band follows the car and is always finished ahead of it.
      ASSERT_EQ(game->Streaming().ZVisibleMax(), game->PlayerPoint().z + game->Streaming().visibleRowsAbove);
      ASSERT_LT(game->Streaming().ZVisibleMax(), game->ZLength());
    }
    ASSERT_EQ(events, std::vector<std::string>{"die"}) << "no crash in " << frames << " frames";
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_FALSE(game->GetSegmentTracker()->CurrentSegment().empty());
    engine.StepFrames(46);  // 0.75 s later the run is over
    EXPECT_EQ(events, (std::vector<std::string>{"die", "end"}));
    EXPECT_GT(furthest, 6);
  }
  Brindlewick::BWPlayerPrefs::Shutdown();
}
