#pragma once
// Game: the session of the run world, on the root object of the run, and the one place
// other code calls for it. It owns the grid and its RoadLayout, and drives a run's life
// cycle, announcing each step by an event:
//
//   menu     --StartGame-->        started   (OnGameStart; after OnGameReset in Clear)
//   started  --TriggerGameStart--> playing   (OnGameStartTrigger, then OnPlayerMove)
//   playing  --Die-->              crashed   (OnPlayerDie)
//   crashed  --0.75 s real time--> ended     (OnGameEnd)
//   any      --Clear+InitializeGame--> menu
//
// The session sits below the cars, the collection and the screens: it never calls
// them. What it needs of them arrives as data (SetRunCharacter) or through the
// overridable RiggedCar; what they do in answer to a step, they do as listeners of the
// events below, raised at the point of the step where each belongs.
//
// The work is done by parts with one job each, owned here: RunStates (where the run
// stands, the score), RowStreaming (the shown band of rows and the side strip, filled a
// segment ahead of the car), SpawnPlacement (spawn chances, pickups and enemies of copied
// cells), EnemyRegistry (the living enemy cars), RunCameras (game, follow and crash
// cameras) and RunMusic (garage and in-game music).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Routines.h"
#include "foundation/Handler.h"
#include "foundation/Observable.h"
#include "foundation/Singleton.h"
#include "world/FTUTriggers.h"
#include "world/Grid.h"
#include "world/RunCharacter.h"
#include "world/RowStreaming.h"
#include "world/RunCameras.h"
#include "world/RunMusic.h"
#include "world/RunStates.h"
#include "world/layout/RoadLayout.h"
#include "world/spawn/EnemyRegistry.h"
#include "world/spawn/SpawnPlacement.h"

class Clouds;
class GameProps;
class SegmentTracker;
class Poolable;

class Game : public Singleton<Game>, public RoadLayoutListener {
 public:
  // ---- scene data (set when the scene is assembled, before the first frame) ----
  Poolable* playerInstance = nullptr;
  Poolable* leftTunnelTemplate = nullptr;
  Poolable* rightTunnelTemplate = nullptr;
  Poolable* startCellTemplate = nullptr;
  /// Where the data assets are read from when the session initializes.
  std::string cellMasksFolder;
  std::string segmentsFolder;

  // ---- events ----
  /// Subscriptions to OnGameStart and OnGameReset made room for ahead (the cars).
  static constexpr std::size_t CarListenersAhead = 160;
  Handler<> OnGameStart;
  Handler<> OnGameStartTrigger;
  Handler<> OnGameReset;
  Handler<> OnGameEnd;
  Handler<> OnPlayerDie;
  Handler<> OnPlayerMove;
  /// First in InitializeGame: the collection hands over the selected character now.
  Handler<> OnRunSetUp;
  /// The doors should close, then `doorsClosed` runs (the transition's one listener runs
  /// it; with no listener it runs at once).
  Handler<const std::function<void()>&> OnShowDoorTransition;
  /// The menu state is set up: show the heads-up display, then the main menu.
  Handler<> OnShowMainMenu;
  /// A run starts (first in StartGame): the car counts as played, the puzzle screen closes.
  Handler<> OnRunStarting;
  /// A restart goes straight into a run: close the main menu.
  Handler<> OnCloseMainMenu;
  /// The run ended (in EndGame, before OnGameEnd): show the post-game screen.
  Handler<> OnShowPostGame;
  /// Last in Clear, after OnGameReset: the screens reset their active panels.
  Handler<> OnResetPanels;
  /// The application paused or lost focus: the heads-up display pauses.
  Handler<> OnPause;
  /// A tutorial trigger, raised here (GameComplete when a run ends) and by the screens
  /// and the hand hint where each moment happens; the tutorial listens.
  Handler<FTUTriggers> OnTutorialTrigger;
  /// Asked by IsInputEnabled: a listener sets `blocked` when a screen covers the
  /// heads-up display (no listener: nothing covers it).
  Handler<bool&> OnCheckInputBlocked;
  /// Last in ShowGarage: the garage camera goes on (true) or off.
  Handler<bool> OnShowGarage;
  /// Last in SwitchCharacter: the garage shows the newly selected car.
  Handler<> OnCharacterSwitched;

  Game();
  ~Game() override;

  // ---- start-up ----
  /// Application start-up: debug mode, frame rate and fixed step.
  static void Init();
  static bool DebugMode() { return debugMode; }
  /// Testers ask for debug mode from the command line (--debug); Init honours it.
  static void RequestDebugMode(bool requested) { debugRequested = requested; }
  /// Turns debug mode off for the rest of this launch (the testers' menu removes itself).
  static void DisableDebugMode() { debugMode = false; }

  // ---- run control ----
  /// Main menu Play: rebuild the menu state, then close the doors into StartGame.
  void MainMenuPlay();
  /// A run starts: the selected car counts as played, game camera on, OnGameStart.
  void StartGame();
  /// The car first accepted a direction: playing (OnGameStartTrigger once per run).
  void TriggerGameStart();
  /// Raises OnPlayerMove.
  void TriggerPlayerMoved();
  /// Adds points to the score.
  void ScorePoints(int points);
  /// The car crashed: crash camera, OnPlayerDie, and EndGame 0.75 s of real time later.
  void Die();
  /// The run is over: tutorial trigger, post-game screen, OnGameEnd.
  void EndGame();
  /// Back to the menu state (Clear, InitializeGame).
  void RestartGame();
  /// From the post-game screen: doors, then a fresh run.
  void RestartAndPlay();
  /// The doors closed on a restart: runs RestartAndPlayIE.
  void TransitionDoorsClosedRestart();
  /// Game camera off and garage on (or back), with the matching music.
  void ShowGarage(bool show);
  /// The player's car takes the selected character's model.
  void SwitchCharacter();
  /// The selected character, handed over by the collection (see RunCharacter).
  void SetRunCharacter(const RunCharacter& character) { runCharacter = character; }
  const RunCharacter& GetRunCharacter() const { return runCharacter; }
  /// Asks the heads-up display to pause.
  void PauseGame();

  // ---- set-up and teardown of a run ----
  /// Tears a run down (grid, pieces, chances, score, side strip, spawned objects).
  void Clear();
  /// Sets up the menu state of a new run (car on cell (13, 6), garage, chances).
  void InitializeGame();

  // ---- queries ----
  bool IsPlaying() const { return runStates.IsPlaying(); }
  bool IsStarted() const { return runStates.IsStarted(); }
  bool IsInputEnabled() const;
  bool IsInGame() const;
  void SetEditing(bool editing) { isEditing = editing; }
  /// The passive bonus of the selected character when it is of `type`, else 0.
  float GetPassiveBonus(BoostType type) const { return runCharacter.PassiveBonus(type); }
  /// The car's cell (from its position under the session root).
  Point PlayerPoint() const;
  Grid& GetGrid() { return grid; }
  RoadLayout& Layout() { return layout; }
  Observable<int>& Score() { return runStates.Score(); }
  int ZLength() const { return layout.ZLength(); }
  SegmentTracker* GetSegmentTracker() const { return segmentTracker; }
  Clouds* GetClouds() const { return clouds; }

  // ---- enemies ----
  /// The living enemy cars, and their join and leave events.
  EnemyRegistry& EnemyCars() { return enemyCars; }
  const std::vector<Poolable*>& Enemies() const { return enemyCars.Enemies(); }
  void AddEnemy(Poolable& enemy) { enemyCars.AddEnemy(enemy); }
  void RemoveEnemy(Poolable& enemy) { enemyCars.RemoveEnemy(enemy); }

  // ---- cameras ----
  /// The game, follow and crash cameras.
  RunCameras& Cameras() { return cameras; }

  // ---- sound ----
  /// A random turn sound.
  void PlaySFXTurn() { music.PlaySFXTurn(); }
  /// The garage and in-game music.
  RunMusic& Music() { return music; }

  // ---- streaming ----
  /// The band of shown rows around the car.
  RowStreaming& Streaming() { return streaming; }
  /// Gives the object of `component` a CellInfo pointing at `cell`.
  static void AddCellInfo(engine::Component& component, GridCell& cell);

  // ---- spawn placement ----
  /// The spawn chances, the pickup templates and the enemy info of copied cells.
  SpawnPlacement& Placement() { return placement; }

  // ---- tunnels ----
  /// Puts the tunnel mouths on rows zStart..zEnd-1 whose road crosses the side wrap.
  void ChooseTunnelPropTemplatesForRows(int zStart, int zEnd);

  // ---- layout callbacks ----
  void OnSegmentStarting(const SegmentAsset& segment, int zStart, int zEnd) override;
  void OnCellCopied(GridCell& cell, const SegmentCell& source) override;
  void OnRowsFinished(int zStart, int zEnd) override;

  // ---- engine hooks ----
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 protected:
  void Initialize() override;
  void Deinitialize() override {}

 private:
  engine::Routine RestartAndPlayIE();
  void ShowDoorTransition(const std::function<void()>& doorsClosed);
  void PrepareReportPaths();
  /// A finished row's props, then its tunnels.
  void ChoosePropTemplatesForRows(int zStart, int zEnd);

  static inline bool debugMode = false;
  static inline bool debugRequested = false;

  Grid grid;
  RoadLayout layout{grid};
  RunStates runStates;
  RunCharacter runCharacter;
  SpawnPlacement placement{runCharacter};
  RowStreaming streaming{*this, grid, layout, placement, *this};
  Clouds* clouds = nullptr;
  GameProps* props = nullptr;
  SegmentTracker* segmentTracker = nullptr;
  bool isEditing = false;
  EnemyRegistry enemyCars;
  RunCameras cameras;
  RunMusic music{*this};
  std::vector<Poolable*> despawnScratch;
};
