/*
 * Drives a session through its run states, from start-up through play, crash and reset, and checks
 * the events raised on the way. Listeners collect names into lists that are compared whole, so a
 * missing, extra or misplaced event fails. Delays are measured in fixed frames of 1/60 s, which
 * makes the frame counts part of the expectations. Later tests cover what a reset cleans up,
 * application pauses and the enemy registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/world/GameTestFixture.h"

using gametest::Session;

namespace {

// Records the six run events in the order they are raised.
struct EventLog {
  explicit EventLog(Game& game) {
    // The recorders capture this, so the log must stay at its address while the game can still
    // raise events.
    auto record = [this](const char* name) { return [this, name] { events.push_back(name); }; };
    game.OnGameReset.AddListener(this, record("Reset"));
    game.OnGameStart.AddListener(&events, record("Start"));
    game.OnGameStartTrigger.AddListener(&game, record("StartTrigger"));
    game.OnPlayerMove.AddListener(&start, record("PlayerMove"));
    game.OnPlayerDie.AddListener(&end, record("PlayerDie"));
    game.OnGameEnd.AddListener(&calls, record("End"));
  }
  // Hands over the names and leaves the list empty, so each check sees only the events raised
  // since the previous one.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  std::vector<std::string> events;
  int start = 0, end = 0, calls = 0;  // listener tokens
};

}  // namespace

TEST(GameRunStatesTest, ARunRaisesItsSixEventsInOrder) {
  Session session;
  Game& game = session.Activate();
  EventLog log(game);
  session.engine.StepFrames(1);  // start-up: Clear + InitializeGame
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Reset"});
  EXPECT_FALSE(game.IsStarted());

  game.MainMenuPlay();  // no door transition here: the doors count as closed at once
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"Reset", "Start"}));
  EXPECT_TRUE(game.IsStarted());
  // Started and playing are separate states: a started run accepts input, but play begins only
  // with TriggerGameStart.
  EXPECT_FALSE(game.IsPlaying());
  EXPECT_TRUE(game.IsInputEnabled());

  game.TriggerGameStart();
  game.TriggerPlayerMoved();
  game.TriggerGameStart();  // a second first move changes nothing
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"StartTrigger", "PlayerMove"}));
  EXPECT_TRUE(game.IsPlaying());

  game.ScorePoints(3);
  game.ScorePoints(5);
  EXPECT_EQ(game.Score().Value(), 8);

  // The crash: at once OnPlayerDie; the end 0.75 s of real time later, even with game
  // time stopped.
  game.Die();
  EXPECT_EQ(log.Take(), std::vector<std::string>{"PlayerDie"});
  EXPECT_FALSE(game.IsPlaying());
  EXPECT_FALSE(game.IsStarted());
  EXPECT_FALSE(game.IsInputEnabled());
  // Stopping game time proves that the delay runs on real time: 43 frames fall short of 0.75 s,
  // and 46 frames, about 0.767 s, pass it.
  engine::Time::SetTimeScale(0.0f);
  session.engine.StepFrames(43);  // 0.7167 s
  EXPECT_TRUE(log.Take().empty());
  session.engine.StepFrames(3);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"End"});
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(game.Score().Value(), 8);  // kept until the next reset

  game.RestartGame();
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Reset"});
  EXPECT_EQ(game.Score().Value(), 0);
}

TEST(GameRunStatesTest, TheDoorsDecideWhenARunStartsAndRestartsTakeTwoFrames) {
  Session session;
  // Holds the action the game wants run once the doors have shut, so the test decides when that
  // happens.
  std::function<void()> doorsClosed;
  std::vector<std::string> screens;
  // The listeners go on before Begin, because its first frame already shows the menu and that
  // entry is expected in the list below.
  Game& observed = *session.game;
  observed.OnShowDoorTransition.AddListener(&screens,
                                            [&](const std::function<void()>& action) { doorsClosed = action; });
  observed.OnCloseMainMenu.AddListener(&screens, [&] { screens.push_back("close menu"); });
  observed.OnShowMainMenu.AddListener(&screens, [&] { screens.push_back("hud+menu"); });
  observed.OnShowPostGame.AddListener(&screens, [&] { screens.push_back("post-game"); });
  observed.OnTutorialTrigger.AddListener(
      &screens, [&](FTUTriggers trigger) { screens.push_back(std::string(FTUTriggerName(trigger))); });
  Game& game = session.Begin();
  EventLog log(game);

  game.MainMenuPlay();
  EXPECT_FALSE(game.IsStarted());  // doors still closing
  ASSERT_TRUE(doorsClosed);
  // The action is taken out before it is called, so it cannot run twice and a door request made
  // during the call would not be wiped out.
  std::exchange(doorsClosed, nullptr)();
  EXPECT_TRUE(game.IsStarted());
  game.TriggerGameStart();
  game.Die();
  // 46 frames carry the run past the 0.75 s between crash and end, which brings up the post-game
  // screen.
  session.engine.StepFrames(46);
  EXPECT_EQ(screens, (std::vector<std::string>{"hud+menu", "hud+menu", "GameComplete", "post-game"}));

  // Post-game Play: doors, then restart, a frame, menu closed, a frame, a new run.
  log.Take();
  screens.clear();
  game.RestartAndPlay();
  // Calling an empty std::function throws, so this also fails if RestartAndPlay did not ask for
  // the doors.
  std::exchange(doorsClosed, nullptr)();
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Reset"});
  EXPECT_FALSE(game.IsStarted());
  session.engine.StepFrames(1);
  EXPECT_EQ(screens, (std::vector<std::string>{"hud+menu", "close menu"}));
  EXPECT_FALSE(game.IsStarted());
  session.engine.StepFrames(1);
  EXPECT_TRUE(game.IsStarted());
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Start"});
}

TEST(GameRunStatesTest, ResetPutsTheCarBackAndReturnsEverythingSpawned) {
  Session session(gametest::SessionOptions{.gameSegments = true});
  Game& game = session.Begin();
  game.StartGame();
  game.TriggerGameStart();
  session.MoveCarTo(80);
  // With the car on row 80 and 24 rows shown above it, the world must be filled past row 100, so
  // the reset has plenty to return.
  ASSERT_GT(game.ZLength(), 100);
  game.Die();

  game.RestartGame();
  EXPECT_EQ(game.PlayerPoint(), Point(13, 6));
  EXPECT_TRUE(session.car->GetSceneObject().ActiveSelf());
  EXPECT_EQ(game.ZLength(), 0);  // refilled on the next frame
  // Shown rows lie strictly between the two limits, so 0 and -1 together mean that no row is
  // shown.
  EXPECT_EQ(game.Streaming().ZVisibleMax(), 0);
  EXPECT_EQ(game.Streaming().ZVisibleMin(), -1);
  int live = 0;
  for (std::size_t i = 0; i < session.root->ChildCount(); ++i) {
    const engine::SceneObject& child = session.root->Child(i);
    // The car is a Poolable under the same root and stays active after a reset, so it is left out
    // of the count.
    if (child.ActiveSelf() && child.GetComponent<Poolable>() && &child != &session.car->GetSceneObject()) ++live;
  }
  EXPECT_EQ(live, 0);
  const RowStreaming& streaming = game.Streaming();
  // A side slot with no live piece holds the shared template again, not null.
  for (int slot = 0; slot < RowStreaming::sideGridLength; ++slot)
    EXPECT_EQ(streaming.SideSlot(slot), streaming.sideCellTemplate);

  session.engine.StepFrames(1);
  // The car is back on row 6, and 6 + 24 rows above gives 30.
  EXPECT_EQ(game.Streaming().ZVisibleMax(), 30);
}

TEST(GameRunStatesTest, PausingOrLosingFocusAsksTheHudToPauseEveryTime) {
  Session session;
  int pauses = 0;
  session.game->OnPause.AddListener(&pauses, [&] { ++pauses; });
  session.Begin();
  session.engine.SendApplicationPause(true);
  session.engine.SendApplicationPause(true);
  session.engine.SendApplicationFocus(false);
  // Repeats are not filtered: two pauses and one loss of focus make three calls, while resuming
  // and regaining focus add none.
  EXPECT_EQ(pauses, 3);
  session.engine.SendApplicationPause(false);
  session.engine.SendApplicationFocus(true);
  EXPECT_EQ(pauses, 3);
}

TEST(GameRunStatesTest, EnemyRegistryReportsInconsistentCalls) {
  Session session;
  Game& game = session.Begin();
  Poolable& enemy = engine::SceneObject::Create("Enemy7").AddComponent<Poolable>();
  game.AddEnemy(enemy);
  EXPECT_EQ(game.Enemies().size(), 1u);
  game.AddEnemy(enemy);
  EXPECT_TRUE(session.log.Contains("Error while adding enemy: Enemy7"));
  game.RemoveEnemy(enemy);
  game.RemoveEnemy(enemy);
  // Two adds can leave at most two entries, so the third removal is sure to find nothing, however
  // the repeated add was handled.
  game.RemoveEnemy(enemy);
  EXPECT_TRUE(session.log.Contains("Error while removing enemy: Enemy7"));
  EXPECT_TRUE(game.Enemies().empty());
}
