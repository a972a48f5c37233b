#include "world/Game.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tweens.h"
#include "engine/audio/AudioSource.h"
#include "foundation/BWLog.h"
#include "foundation/ObjectPool.h"
#include "foundation/ObjectPool.h"
#include "foundation/Poolable.h"
#include "play/Vehicle.h"
#include "play/boosts/Boost.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "services/audio/BWAudioManager.h"
#include "services/startup/CloudBuildManifest.h"
#include "world/CellInfo.h"
#include "world/GameHooks.h"
#include "world/Layer.h"
#include "world/WorldAssets.h"
#include "world/WorldTemplates.h"
#include "world/scenery/Clouds.h"
#include "world/scenery/GameProps.h"
#include "world/scenery/SegmentTracker.h"
#include "world/spawn/EnemyType.h"

namespace {

using Brindlewick::BWAudioManager;

GameHooks& Hooks() { return GameHooks::Get(); }

// The bank that holds the garage and in-game music.
constexpr const char* MusicBank = "Music";

const CharacterObject* SelectedCharacter() {
  CharacterManager* characters = CharacterManager::Instance();
  return characters ? characters->SelectedCharacter() : nullptr;
}

// The pooled car template of the selected character (null when it has none).
Poolable* SelectedCarTemplate() {
  const CharacterObject* character = SelectedCharacter();
  return character && character->Player() ? character->Player()->GetComponent<Poolable>() : nullptr;
}

}  // namespace

Game::Game()
    : cellMasksFolder(WorldAssets::Path("CellMasks")),
      segmentsFolder(WorldAssets::Path("Segments")),
      enemyInfoPath(WorldAssets::Path("EnemyInfo/EnemyInfo.json")) {}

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
  enemies.reserve(64);
  despawnScratch.reserve(256);
  for (Poolable*& slot : sideGrid) slot = nullptr;

  layout.SetStartCellTemplate(startCellTemplate);
  for (const std::string& problem : layout.LoadCellMasks(cellMasksFolder)) Brindlewick::BWLog::LogError(problem);
  for (const std::string& problem : layout.LoadSegments(segmentsFolder)) Brindlewick::BWLog::LogError(problem);

  std::string error;
  if (!EnemyInfoAsset::LoadFile(enemyInfoPath, enemyInfoAsset, error)) {
    // The run still goes on, with no enemies and no power-up or coin chances.
    Brindlewick::BWLog::LogError("Enemy info not loaded: " + error);
  }
  ResolveEnemyTemplates();
  const float fallback = enemyInfoAsset.EnemySpawnChance().SpawnChanceIncrement();
  enemySpawnIncrement = std::make_unique<ObservableRemoteABFloat>("enemy_spawn_increment", fallback);

  engine::SceneObject& self = GetSceneObject();
  props = self.GetComponent<GameProps>();
  segmentTracker = self.GetComponent<SegmentTracker>();
  clouds = self.GetComponentInChildren<Clouds>(true);
  if (clouds) clouds->Register(*this);

  // The car is reused by every run: it is its own template.
  if (playerInstance) playerInstance->SetTemplate(playerInstance);
  PrepareReportPaths();
}

void Game::ResolveEnemyTemplates() {
  for (EnemyInfo& info : enemyInfoAsset.Enemies()) {
    if (!info.enemyTemplateName.empty()) {
      info.enemyTemplate = WorldTemplates::Find(info.enemyTemplateName);
      if (!info.enemyTemplate)
        Brindlewick::BWLog::LogError("Enemy info: no enemy car template named " + info.enemyTemplateName);
    }
    info.alternateRigTemplates.clear();
    for (const std::string& name : info.rigTemplateNames) {
      if (Poolable* rig = WorldTemplates::Find(name)) {
        info.alternateRigTemplates.push_back(rig);
      } else {
        Brindlewick::BWLog::LogError("Enemy info: no car model template named " + name);
      }
    }
  }
}

void Game::PrepareReportPaths() {
  // Every counter exists from the start, so that counting never allocates and the
  // report always has the same keys.
  segmentReportPaths.clear();
  for (const auto& segment : layout.Segments().All()) {
    std::string path = "world.segmentsApplied." + segment->Name();
    engine::Report::Add(path, 0);
    segmentReportPaths.emplace_back(segment.get(), std::move(path));
  }
  for (std::string_view kind : {"Pellet", "PowerPellet", "Coin", "BigCoin", "BigPellet"})
    engine::Report::Add("world.pickupsPlaced." + std::string(kind), 0);
  for (std::string_view kind : {"DumbEnemy", "DownEnemy", "ChargeEnemy", "SleepEnemy", "TeethEnemy"})
    engine::Report::Add("world.enemiesPlaced." + std::string(kind), 0);
  engine::Report::SetInt("world.rowsReached", 0);
}

void Game::Start() {
  ObjectPool::PrewarmAll();
  Clear();
  InitializeGame();
}

// ---------------------------------------------------------------------------------
// Run set-up and teardown
// ---------------------------------------------------------------------------------

void Game::Clear() {
  grid.Clear();
  layout.Clear();
  layoutBroken = false;
  zVisibleMax = 0;
  zVisibleMin = -1;
  if (crashVirtualCamera) crashVirtualCamera->SetEnabled(false);
  isPlaying = false;
  isStarted = false;
  ResetSpawnChances();
  score.SetValue(0);
  for (Poolable*& slot : sideGrid) {
    ObjectPool::Despawn(slot);
    slot = sideCellTemplate;
  }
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
  if (Hooks().resetActivePanels) Hooks().resetActivePanels();
}

void Game::InitializeGame() {
  if (playerInstance) {
    ObjectPool::Spawn(playerInstance, engine::Vector3(13.0f, 0.0f, 6.0f), &GetSceneObject());
    if (Hooks().setRig) Hooks().setRig(*playerInstance, SelectedCarTemplate());
  }
  ShowGarage(true);
  if (Hooks().showHudAndMainMenu) Hooks().showHudAndMainMenu();
  SetSpawnChances();
  const CharacterObject* character = SelectedCharacter();
  // A character without a power pellet of its own keeps the scene's.
  if (character && character->ActiveBoost() && character->ActiveBoost()->GameSprite())
    powerPelletTemplate = character->ActiveBoost()->GameSprite();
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
  if (Hooks().showDoorTransition) {
    Hooks().showDoorTransition(start);
  } else {
    start();
  }
}

void Game::StartGame() {
  if (CharacterManager* characters = CharacterManager::Instance()) characters->Played();
  if (Hooks().closePuzzleScreen) Hooks().closePuzzleScreen();
  ShowGarage(false);
  isStarted = true;
  OnGameStart.Invoke();
}

void Game::TriggerGameStart() {
  if (isPlaying) return;
  isPlaying = true;
  OnGameStartTrigger.Invoke();
}

void Game::TriggerPlayerMoved() { OnPlayerMove.Invoke(); }

void Game::ScorePoints(int points) { score.SetValue(score.Value() + points); }

void Game::Die() {
  BWAudioManager::Play("fail", BWAudioManager::SOUNDS_BANK, false, 1.0f);
  isPlaying = false;
  isStarted = false;
  if (crashVirtualCamera) crashVirtualCamera->SetEnabled(true);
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
  if (Hooks().tutorialTrigger) Hooks().tutorialTrigger("GameComplete");
  if (Hooks().showPostGame) Hooks().showPostGame();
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
  if (Hooks().showDoorTransition) {
    Hooks().showDoorTransition(restart);
  } else {
    restart();
  }
}

void Game::TransitionDoorsClosedRestart() { engine::Routines::Start(*this, RestartAndPlayIE()); }

engine::Routine Game::RestartAndPlayIE() {
  RestartGame();
  co_await engine::NextFrame{};
  if (Hooks().closeMainMenu) Hooks().closeMainMenu();
  co_await engine::NextFrame{};
  StartGame();
}

void Game::ShowGarage(bool show) {
  if (gameCamera) gameCamera->SetEnabled(!show);
  if (gameVirtualCamera) gameVirtualCamera->SetEnabled(!show);
  PlayBackgroundMusic(show ? BackGroundMusicType::Garage : BackGroundMusicType::InGame);
  if (Hooks().garageShowCamera) Hooks().garageShowCamera(show);
}

void Game::SwitchCharacter() {
  if (playerInstance && Hooks().setRig) Hooks().setRig(*playerInstance, SelectedCarTemplate());
  if (Hooks().garageSwitchCharacter) Hooks().garageSwitchCharacter();
}

void Game::PauseGame() {
  if (Hooks().pauseHud) Hooks().pauseHud();
}

void Game::OnApplicationPause(bool paused) {
  if (paused) PauseGame();
}

void Game::OnApplicationFocus(bool focused) {
  if (!focused) PauseGame();
}

// ---------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------

bool Game::IsInputEnabled() const {
  return isStarted && (!Hooks().isHudActivePanel || Hooks().isHudActivePanel());
}

bool Game::IsInGame() const { return gameCamera && gameCamera->Enabled() && !isEditing; }

float Game::GetPassiveBonus(BoostType type) const {
  const CharacterObject* character = SelectedCharacter();
  if (!character || !character->PassiveBoost() || character->PassiveBoost()->Type() != type) return 0.0f;
  return character->PassiveBoost()->CalculateBoostValue(character->Level().Value());
}

Point Game::PlayerPoint() const {
  if (!playerInstance) return Point(13, 6);
  // The car's own cell once it moves on the grid; a bare placeholder car by its position.
  if (const auto* vehicle = dynamic_cast<const Vehicle*>(playerInstance); vehicle && vehicle->Cell())
    return vehicle->GetPoint();
  return Point(playerInstance->GetTransform().LocalPosition());
}

// ---------------------------------------------------------------------------------
// Enemies
// ---------------------------------------------------------------------------------

void Game::AddEnemy(Poolable& enemy) {
  CheckContainsEnemy(enemy, false);
  enemies.push_back(&enemy);
  if (Hooks().playerAddEnemy) Hooks().playerAddEnemy(enemy);
}

void Game::RemoveEnemy(Poolable& enemy) {
  CheckContainsEnemy(enemy, true);
  auto it = std::find(enemies.begin(), enemies.end(), &enemy);
  if (it != enemies.end()) enemies.erase(it);
  if (Hooks().playerRemoveEnemy) Hooks().playerRemoveEnemy(enemy);
}

void Game::ClearEnemies() {
  // Despawning may unregister the enemy (it calls RemoveEnemy), so walk a copy.
  despawnScratch.assign(enemies.rbegin(), enemies.rend());
  for (Poolable* enemy : despawnScratch) ObjectPool::Despawn(enemy);
}

void Game::CheckContainsEnemy(Poolable& enemy, bool containsEnemy) const {
  const bool contains = std::find(enemies.begin(), enemies.end(), &enemy) != enemies.end();
  if (contains != containsEnemy)
    Brindlewick::BWLog::LogError(std::string("Error while ") + (containsEnemy ? "removing" : "adding") +
                                 " enemy: " + enemy.GetSceneObject().Name());
}

// ---------------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------------

void Game::PlayBackgroundMusic(BackGroundMusicType musicType) {
  if (inGameMusicRoutine) engine::Routines::Stop(inGameMusicRoutine);
  inGameMusicRoutine = {};
  BWAudioManager::StopAll(0.0f);
  if (musicType == BackGroundMusicType::InGame) {
    if (IsActiveAndEnabled()) inGameMusicRoutine = engine::Routines::Start(*this, PlayInGameMusic());
  } else {
    BWAudioManager::PlayMusic(garageBackgroundMusic, MusicBank, 0.2f, 1.0f, true,
                              BWAudioManager::FadeTypes::FadeOutFadeIn);
  }
}

engine::Routine Game::PlayInGameMusic() {
  using Fade = BWAudioManager::FadeTypes;
  if (BWAudioManager::MusicEnabled().Value()) {
    // The intro once, then the loop as soon as it has finished.
    BWAudioManager::PlayMusic(inGameIntroMusic, MusicBank, 0.0f, 1.0f, false, Fade::FadeOutFadeIn);
    while (true) {
      const engine::AudioSource* source = BWAudioManager::CurrentMusicSource();
      if (!source || !source->IsPlaying()) break;
      co_await engine::NextFrame{};
    }
  }
  BWAudioManager::PlayMusic(inGameMusic, MusicBank, 0.0f, 1.0f, true, Fade::FadeOutFadeIn);
}

void Game::PlaySFXTurn() {
  if (sfxCharacterTurns.empty()) return;
  // Only heard: the cosmetic stream, so turning sounds leave the game's sequence alone.
  const int index = engine::Random::Cosmetic().Range(0, static_cast<int>(sfxCharacterTurns.size()));
  BWAudioManager::Play(std::string(sfxCharacterTurns[static_cast<std::size_t>(index)]), BWAudioManager::SOUNDS_BANK,
                       false, 1.0f);
}
