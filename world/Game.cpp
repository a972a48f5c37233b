#include "world/Game.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Localization.h"
#include "engine/tween/Tweens.h"
#include "foundation/BWLog.h"
#include "foundation/ObjectPool.h"
#include "foundation/ObservableRegistry.h"
#include "foundation/Poolable.h"
#include "services/audio/BWAudioManager.h"
#include "services/startup/CloudBuildManifest.h"
#include "world/CellInfo.h"
#include "world/Layer.h"
#include "world/RiggedCar.h"
#include "foundation/AssetFolder.h"
#include "world/scenery/Clouds.h"
#include "world/scenery/GameProps.h"
#include "world/scenery/SegmentTracker.h"
#include "world/segments/SegmentAsset.h"
#include "world/segments/SegmentCell.h"
#include "world/spawn/EnemyType.h"

namespace {

using Brindlewick::BWAudioManager;

void SetRig(Poolable& car, Poolable* rigTemplate) {
  if (auto* rigged = dynamic_cast<RiggedCar*>(&car)) rigged->SetRig(rigTemplate);
}

// Screens name the run's score "Game.Score": known from the start, resolved while a
// session exists.
const bool registeredForLookUps = [] {
  ObservableRegistry::Register<Game>("Game").Property("Score", &Game::Score);
  return true;
}();

}  // namespace

Game::Game() : cellMasksFolder(AssetFolder("CellMasks")), segmentsFolder(AssetFolder("Segments")) {
  // Every car on the board hears the run start and reset: room for a full board, so a
  // car subscribing as its row comes into view allocates nothing.
  OnGameStart.Reserve(CarListenersAhead);
  OnGameReset.Reserve(CarListenersAhead);
}

Game::~Game() = default;

// ---------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------

void Game::Init() {
  // The build manifest is read after the first scene, so at start-up only the
  // development-build flag decides.
  debugMode = debugRequested || (engine::Application::IsDebugBuild() && !CloudBuildManifest::IsReleaseBuild());
  engine::Time::SetTargetFrameRate(60);
  // The tweening library needs no set-up of its own; the texts do.
  if (!engine::Localization::IsInitialized()) engine::Localization::Initialize();
}

void Game::Initialize() {
  Layer::Initialize();
  despawnScratch.reserve(256);

  layout.SetStartCellTemplate(startCellTemplate);
  for (const std::string& problem : layout.LoadCellMasks(cellMasksFolder)) Brindlewick::BWLog::LogError(problem);
  for (const std::string& problem : layout.LoadSegments(segmentsFolder)) Brindlewick::BWLog::LogError(problem);

  placement.LoadEnemyInfo();

  engine::SceneObject& self = GetSceneObject();
  props = self.GetComponent<GameProps>();
  segmentTracker = self.GetComponent<SegmentTracker>();
  clouds = self.GetComponentInChildren<Clouds>(true);
  if (clouds) clouds->Register(*this);

  // The car is reused by every run: it is its own template.
  if (playerInstance) playerInstance->SetTemplate(playerInstance);
  PrepareReportPaths();
}

void Game::PrepareReportPaths() {
  streaming.PrepareReport();
  placement.PrepareCounters();
}

void Game::Start() {
  ObjectPool::PrewarmAll();
  // Streamed pieces and effects are spawned under the session and stay there when they
  // go back to their pools: room for every pooled copy keeps the list from growing in a run.
  // The car keeps its sparkles and power-up attachments the same way.
  const std::size_t pooled = ObjectPool::PooledCount();
  GetSceneObject().ReserveChildren(GetSceneObject().ChildCount() + pooled);
  if (playerInstance)
    playerInstance->GetSceneObject().ReserveChildren(playerInstance->GetSceneObject().ChildCount() + pooled);
  Clear();
  InitializeGame();
}

// ---------------------------------------------------------------------------------
// Run set-up and teardown
// ---------------------------------------------------------------------------------

void Game::Clear() {
  grid.Clear();
  layout.Clear();
  streaming.Clear();
  cameras.ShowCrash(false);
  runStates.Stop();
  placement.ResetSpawnChances();
  runStates.ResetScore();
  // Everything spawned under the root goes back: the car, enemies, effects.
  engine::SceneObject& root = GetSceneObject();
  despawnScratch.clear();
  for (std::size_t i = root.ChildCount(); i-- > 0;) {
    engine::SceneObject& child = root.Child(i);
    if (!child.ActiveSelf()) continue;
    if (Poolable* poolable = child.GetComponent<Poolable>()) despawnScratch.push_back(poolable);
  }
  for (Poolable* poolable : despawnScratch) ObjectPool::Despawn(poolable);
  OnGameReset.Invoke();
  OnResetPanels.Invoke();
}

void Game::InitializeGame() {
  OnRunSetUp.Invoke();
  if (playerInstance) {
    ObjectPool::Spawn(playerInstance, engine::Vector3(13.0f, 0.0f, 6.0f), &GetSceneObject());
    SetRig(*playerInstance, runCharacter.carTemplate);
  }
  ShowGarage(true);
  OnShowMainMenu.Invoke();
  placement.SetSpawnChances();
  // A character without a power pellet of its own keeps the scene's.
  if (runCharacter.powerPelletTemplate) placement.powerPelletTemplate = runCharacter.powerPelletTemplate;
}

// ---------------------------------------------------------------------------------
// Run control
// ---------------------------------------------------------------------------------

void Game::MainMenuPlay() {
  Clear();
  InitializeGame();
  auto start = [handle = engine::Handle<Game>(this)] {
    if (Game* game = handle.Get()) game->StartGame();
  };
  ShowDoorTransition(start);
}

void Game::StartGame() {
  OnRunStarting.Invoke();
  ShowGarage(false);
  runStates.Start();
  OnGameStart.Invoke();
}

void Game::TriggerGameStart() {
  if (runStates.BeginPlaying()) OnGameStartTrigger.Invoke();
}

void Game::TriggerPlayerMoved() { OnPlayerMove.Invoke(); }

void Game::ScorePoints(int points) { runStates.ScorePoints(points); }

void Game::Die() {
  BWAudioManager::Play("fail", BWAudioManager::SOUNDS_BANK, false, 1.0f);
  runStates.Stop();
  cameras.ShowCrash(true);
  // Real time: the end follows even while a pause screen has stopped game time.
  engine::Tweens::DelayedCall(
      0.75f,
      [handle = engine::Handle<Game>(this)] {
        if (Game* game = handle.Get()) game->EndGame();
      },
      true);
  OnPlayerDie.Invoke();
}

void Game::EndGame() {
  OnTutorialTrigger.Invoke(FTUTriggers::GameComplete);
  OnShowPostGame.Invoke();
  OnGameEnd.Invoke();
}

void Game::RestartGame() {
  Clear();
  InitializeGame();
}

void Game::RestartAndPlay() {
  auto restart = [handle = engine::Handle<Game>(this)] {
    if (Game* game = handle.Get()) game->TransitionDoorsClosedRestart();
  };
  ShowDoorTransition(restart);
}

void Game::ShowDoorTransition(const std::function<void()>& doorsClosed) {
  if (OnShowDoorTransition.HasListeners()) {
    OnShowDoorTransition.Invoke(doorsClosed);
  } else {
    doorsClosed();
  }
}

void Game::TransitionDoorsClosedRestart() { engine::Routines::Start(*this, RestartAndPlayIE()); }

engine::Routine Game::RestartAndPlayIE() {
  RestartGame();
  co_await engine::NextFrame{};
  OnCloseMainMenu.Invoke();
  co_await engine::NextFrame{};
  StartGame();
}

void Game::ShowGarage(bool show) {
  cameras.ShowGame(!show);
  music.PlayBackgroundMusic(show ? RunMusic::BackGroundMusicType::Garage : RunMusic::BackGroundMusicType::InGame);
  OnShowGarage.Invoke(show);
}

void Game::SwitchCharacter() {
  if (playerInstance) SetRig(*playerInstance, runCharacter.carTemplate);
  OnCharacterSwitched.Invoke();
}

void Game::PauseGame() { OnPause.Invoke(); }

void Game::OnApplicationPause(bool paused) {
  if (paused) PauseGame();
}

void Game::OnApplicationFocus(bool focused) {
  if (!focused) PauseGame();
}

void Game::Update() {
  if (isEditing) return;
  streaming.Follow(PlayerPoint().z);
}

// ---------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------

bool Game::IsInputEnabled() const {
  if (!runStates.IsStarted()) return false;
  bool blocked = false;
  OnCheckInputBlocked.Invoke(blocked);
  return !blocked;
}

bool Game::IsInGame() const { return cameras.GameCameraEnabled() && !isEditing; }

Point Game::PlayerPoint() const {
  if (!playerInstance) return Point(13, 6);
  // The car's own cell once it moves on the grid; a bare placeholder car by its position.
  if (const auto* car = dynamic_cast<const RiggedCar*>(playerInstance))
    if (const std::optional<Point> point = car->GridPoint()) return *point;
  return Point(playerInstance->GetTransform().LocalPosition());
}

// ---------------------------------------------------------------------------------
// Layout callbacks
// ---------------------------------------------------------------------------------

void Game::OnSegmentStarting(const SegmentAsset& segment, int zStart, int zEnd) {
  if (segmentTracker) segmentTracker->AddSegment(zStart, zEnd, segment.Name());
  placement.ApplySegmentSpawnChances(segment);
  streaming.CountSegment(segment);
}

void Game::OnCellCopied(GridCell& cell, const SegmentCell& source) {
  placement.SetPickupTemplate(cell, source.pickup);
  placement.SetEnemyType(cell, source.enemy);
}

void Game::OnRowsFinished(int zStart, int zEnd) { ChoosePropTemplatesForRows(zStart, zEnd); }

// ---------------------------------------------------------------------------------
// Props and tunnels
// ---------------------------------------------------------------------------------

void Game::ChoosePropTemplatesForRows(int zStart, int zEnd) {
  if (props) props->ChoosePropsForRows(zStart, zEnd);
  ChooseTunnelPropTemplatesForRows(zStart, zEnd);
}

void Game::ChooseTunnelPropTemplatesForRows(int zStart, int zEnd) {
  constexpr unsigned Xminus = 64;
  for (int z = zStart; z < zEnd; ++z) {
    GridCell& left = grid[Point(0, z)];
    // Road in column 0 that continues to column 26: the road crosses the wrap.
    if (!left.isRoad || (left.mask & Xminus) == 0) continue;
    GridCell& right = grid[Point(-1, z)];
    left.prop = leftTunnelTemplate;
    left.propPosition = engine::Vector3(0.0f);
    right.prop = rightTunnelTemplate;
    right.propPosition = engine::Vector3(0.0f);
  }
}

void Game::AddCellInfo(engine::Component& component, GridCell& cell) {
  engine::SceneObject& object = component.GetSceneObject();
  CellInfo* info = object.GetComponent<CellInfo>();
  if (!info) info = &object.AddComponent<CellInfo>();
  info->cell = &cell;
}
