/*
 * Owns the loaded characters and keeps the run in step with the selected one. Initialize loads and
 * sorts them, picks the selection and subscribes to the Game. Later changes go through
 * SetSelectedCharacter and SetBoosts, which hand the Game a fresh RunCharacter and have the Player
 * recompute its active-boost time. The Game's events in turn trigger another hand-over at run
 * set-up, the saving of the last played id and the score bonus. The character folder and the
 * template factory are read in Initialize, so they must be set before it.
 */
#include "progression/CharacterManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "foundation/AssetFolder.h"
#include "foundation/BWLog.h"
#include "foundation/DecimalProduct.h"
#include "foundation/Poolable.h"
#include "play/Player.h"
#include "play/powerups/Powerup.h"
#include "progression/CharacterLibrary.h"
#include "progression/CharacterObject.h"
#include "progression/PersistedValues.h"
#include "services/audio/BWAudioManager.h"
#include "world/Game.h"
#include "world/boosts/Boost.h"
#include "world/boosts/BoostLibrary.h"

namespace {

// A function-local static is built on first use, so the folder, like the factory below, can be set
// before a manager exists.
std::string& CharacterFolder() {
  static std::string folder;
  return folder;
}

CharacterManager::PlayerTemplateFactory& TemplateFactory() {
  static CharacterManager::PlayerTemplateFactory factory;
  return factory;
}

engine::SceneObject* DefaultTemplate(CharacterObject& character, engine::SceneObject& parent) {
  return &engine::SceneObject::CreateTemplate(
      character.Name() + "Car", [](engine::SceneObject&) {}, &parent);
}

}  // namespace

// Each key decides only when the two characters differ in it. Among ordinary characters, id 7 with
// 4 pieces comes before id 1 with 9, and id 1 before id 3 when both have 9.
void SortCharacters(std::vector<CharacterObject*>& list) {
  std::stable_sort(list.begin(), list.end(), [](const CharacterObject* a, const CharacterObject* b) {
    if (a->IsBonusCharacter() != b->IsBonusCharacter()) return a->IsBonusCharacter();
    if (a->IsDefaultCharacter() != b->IsDefaultCharacter()) return a->IsDefaultCharacter();
    if (a->PiecesRequired() != b->PiecesRequired()) return a->PiecesRequired() < b->PiecesRequired();
    return a->ID() < b->ID();
  });
}

// This plain observable keeps LastPlayedCharacterID() valid until Initialize replaces it with the
// saved one. Take references to it only after that, since the first object is destroyed then.
CharacterManager::CharacterManager()
    : lastPlayedCharacterID(std::make_unique<Observable<int>>(DefaultLastPlayedCharacterID)) {}

CharacterManager::~CharacterManager() = default;

void CharacterManager::UseCharacterFolder(std::string directory) { CharacterFolder() = std::move(directory); }

void CharacterManager::SetPlayerTemplateFactory(PlayerTemplateFactory factory) {
  TemplateFactory() = std::move(factory);
}

void CharacterManager::Initialize() {
  const std::string folder = CharacterFolder().empty() ? AssetFolder("CharacterObjects") : CharacterFolder();
  loaded = CharacterLibrary::LoadDirectory(folder, BoostLibrary::Shared());
  const PlayerTemplateFactory& factory =
      TemplateFactory() ? TemplateFactory() : PlayerTemplateFactory(DefaultTemplate);
  characters.clear();
  for (auto& character : loaded) {
    // Enabling comes first because the sort and the IsUnlocked test below depend on the
    // character's saved progress.
    character->Enable();
    if (!character->Player()) character->SetPlayer(factory(*character, GetSceneObject()));
    // `loaded` owns the objects and `characters` only points into it. A character without a car
    // template stays owned but cannot be browsed to.
    if (character->Player()) characters.push_back(character.get());
  }
  SortCharacters(characters);

  lastPlayedCharacterID = MakePersistedInt("Player_LastPlayedCharacterID", DefaultLastPlayedCharacterID);
  selectedIndex = -1;
  // The selection is the last played character, else the first unlocked one in display order, else
  // index 0. Each loop stops once an index is found: if the saved id is not in the list and the
  // first unlocked character is at position 2, the result is 2.
  for (std::size_t i = 0; i < characters.size() && selectedIndex < 0; ++i)
    if (characters[i]->ID() == lastPlayedCharacterID->Value()) selectedIndex = static_cast<int>(i);
  for (std::size_t i = 0; i < characters.size() && selectedIndex < 0; ++i)
    if (characters[i]->IsUnlocked()) selectedIndex = static_cast<int>(i);
  if (selectedIndex < 0) selectedIndex = 0;
  if (!characters.empty()) {
    SetSelectedCharacter(characters[static_cast<std::size_t>(selectedIndex)]);
    SetBoosts();
  }
  // This comes last so that its hand-over carries the finished selection; while `session` is
  // empty, the earlier hand-overs do nothing.
  SubscribeSession();
}

void CharacterManager::Start() { SubscribeSession(); }

void CharacterManager::SubscribeSession() {
  // Initialize and Start both call this, and the guard keeps the listeners from being added twice.
  if (session) return;
  Game* game = Game::Instance();
  if (!game) return;  // no run world (tests, the balancing tool): Start tries again
  session = engine::Handle<Game>(game);
  game->OnRunSetUp.AddListener(this, &CharacterManager::OnRunSetUp);
  game->OnRunStarting.AddListener(this, &CharacterManager::Played);
  game->OnPlayerDie.AddListener(this, &CharacterManager::OnPlayerDie);
  HandOverToSession();
}

void CharacterManager::Deinitialize() {
  if (Game* game = session.Get()) {
    game->OnRunSetUp.RemoveListener(this, &CharacterManager::OnRunSetUp);
    game->OnRunStarting.RemoveListener(this, &CharacterManager::Played);
    game->OnPlayerDie.RemoveListener(this, &CharacterManager::OnPlayerDie);
    game->SetRunCharacter(RunCharacter{});  // the collection is gone: no character's bonuses
  }
  session = {};
}

// Builds a snapshot at the character's current level, so it has to be handed over again after a
// level-up. With nothing selected, only the power-up is filled in.
RunCharacter CharacterManager::DescribeSelection() const {
  RunCharacter run;
  run.activePowerup = activeBoostPowerup;
  const CharacterObject* character = selectedCharacter;
  if (!character) return run;
  run.selected = true;
  const int level = character->Level().Value();
  const Boost* active = character->ActiveBoost();
  const Boost* passive = character->PassiveBoost();
  if (passive) {
    run.hasPassive = true;
    run.passiveType = passive->Type();
    run.passiveValue = passive->CalculateBoostValue(level);
  }
  run.activeBoost = active;
  run.activeBoostTime = active ? active->CalculateBoostValue(level) : 0.0f;
  // A BoostDuration passive lengthens the active boost: 10 seconds from the active one and 2 from
  // the passive one give 12.
  if (passive && passive->Type() == BoostType::BoostDuration)
    run.activeBoostTime += passive->CalculateBoostValue(level);
  run.powerPelletTemplate = active ? active->GameSprite() : nullptr;
  run.carTemplate = character->Player() ? character->Player()->GetComponent<Poolable>() : nullptr;
  return run;
}

void CharacterManager::HandOverToSession() const {
  if (Game* game = session.Get()) game->SetRunCharacter(DescribeSelection());
}

// Leaves selectedIndex and the active power-up as they are. ApplySelection takes the character
// from the index and calls SetBoosts afterwards, which keeps all three together.
void CharacterManager::SetSelectedCharacter(CharacterObject* character) {
  selectedCharacter = character;
  HandOverToSession();
  if (Player* player = Player::Instance()) player->SetActiveBoostTime();
}

void CharacterManager::SetActiveBoostPowerup(engine::SceneObject* powerup) {
  activeBoostPowerup = powerup;
  HandOverToSession();
}

void CharacterManager::SetBoosts() {
  if (selectedCharacter && selectedCharacter->ActiveBoost()) {
    const Boost& boost = *selectedCharacter->ActiveBoost();
    if (const PowerupKindRow* row = FindPowerupKindForBoost(boost.Type())) SetActiveBoostPowerup(row->kind);
    else
      Brindlewick::BWLog::LogError("The active boost " + boost.Name() + " is of type " +
                                   std::string(BoostTypeName(boost.Type())) +
                                   ", which fires no power-up (see play/powerups/PowerupKinds.h)");
  }
  // Needed for the paths above that set no power-up and so made no hand-over of their own.
  HandOverToSession();
  if (Player* player = Player::Instance()) player->SetActiveBoostTime();
}

void CharacterManager::SetActiveBoostPowerup(PowerupKind kind) {
  // Without a parent the previous power-up stays and nothing is logged.
  if (!powerupParent) return;
  engine::SceneObject* found = nullptr;
  // Only direct children are searched, and the loop runs on after a match, so the last match wins.
  for (std::size_t i = 0; i < powerupParent->ChildCount(); ++i) {
    engine::SceneObject& child = powerupParent->Child(i);
    if (const Powerup* powerup = child.GetComponent<Powerup>(); powerup && powerup->Kind() == kind) found = &child;
  }
  if (found) {
    SetActiveBoostPowerup(found);
  } else {
    const PowerupKindRow* row = FindPowerupKind(kind);
    Brindlewick::BWLog::LogError("No power-up object " + std::string(row ? row->name : "?") + " under " +
                                 powerupParent->Name() + "; the selected car keeps its previous power-up");
  }
}

// Only the sign of `value` counts, and it runs against the index: from index 0 of 3, -1 or -5
// gives 1, while 1 stays at 0 without a sound.
int CharacterManager::ChangeCharacter(int value) {
  const int count = static_cast<int>(characters.size());
  bool moved = false;
  if (value < 0 && selectedIndex + 1 < count) {
    ++selectedIndex;
    moved = true;
  } else if (value > 0 && selectedIndex - 1 >= 0) {
    --selectedIndex;
    moved = true;
  }
  if (moved) Brindlewick::BWAudioManager::Play("ScrollWheel", Brindlewick::BWAudioManager::SOUNDS_BANK);
  ApplySelection(true);
  return selectedIndex;
}

void CharacterManager::SwitchSelectedCharacter() { ApplySelection(false); }

void CharacterManager::ApplySelection(bool tellMenu) {
  // An empty list, or an index out of range from SetSelectedIndex, changes nothing.
  if (selectedIndex < 0 || selectedIndex >= static_cast<int>(characters.size())) return;
  CharacterObject* character = characters[static_cast<std::size_t>(selectedIndex)];
  SetSelectedCharacter(character);
  // Listeners run before SetBoosts, so they see the new character while ActiveBoostPowerup() is
  // still the previous one.
  if (tellMenu) OnCarChanged.Invoke(*character);
  SetBoosts();
  if (Game* game = session.Get()) {
    // The car is switched after the hand-overs, when the session already holds the new character's
    // data.
    game->SwitchCharacter();
    // A boost with no pellet of its own keeps the scene's, so a run always has one.
    if (Poolable* pellet = character->ActiveBoost() ? character->ActiveBoost()->GameSprite() : nullptr)
      game->Placement().powerPelletTemplate = pellet;
  }
}

// Called when a run starts, so browsing alone does not change the saved id.
void CharacterManager::Played() {
  if (selectedCharacter) lastPlayedCharacterID->SetValue(selectedCharacter->ID());
}

// The boost value is a fraction of the score: 0.05 of 1000 gives 50. With halves to even, a score
// of 50 gives 2.5 and so 2, and 70 gives 3.5 and so 4.
int CharacterManager::ScoreBonus(int score) const {
  if (!selectedCharacter || score <= 0) return 0;
  const Boost* passive = selectedCharacter->PassiveBoost();
  if (!passive || passive->Type() != BoostType::Score) return 0;
  // On the boost's decimal value (0.05, not the float's 0.0500000007), halves to even.
  return RoundedDecimalProduct(passive->CalculateBoostValue(selectedCharacter->Level().Value()), score);
}

void CharacterManager::OnPlayerDie() {
  Game* game = session.Get();
  // No bonus is paid while the game still reports that it is playing.
  if (!game || game->IsPlaying()) return;
  if (const int bonus = ScoreBonus(game->Score().Value()); bonus != 0) game->ScorePoints(bonus);
}

// Level 0 or less counts as locked, so characters at level 1 or above keep their level. The list
// is not sorted again and the selection stays.
void CharacterManager::UnlockAllCharacters() {
  if (!Game::DebugMode()) return;
  for (CharacterObject* character : characters)
    if (character->Level().Value() <= 0) character->LevelUp();
}
