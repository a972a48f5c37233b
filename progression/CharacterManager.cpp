#include "progression/CharacterManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "play/boosts/Boost.h"
#include "play/boosts/BoostLibrary.h"
#include "play/powerups/Powerup.h"
#include "progression/AssetFolder.h"
#include "progression/CharacterLibrary.h"
#include "progression/CharacterObject.h"
#include "progression/PersistedValues.h"
#include "progression/ProgressionHooks.h"
#include "progression/SessionLink.h"
#include "services/audio/BWAudioManager.h"

namespace {

std::string& CharacterFolder() {
  static std::string folder;
  return folder;
}

CharacterManager::PlayerTemplateFactory& TemplateFactory() {
  static CharacterManager::PlayerTemplateFactory factory;
  return factory;
}

engine::SceneObject* DefaultTemplate(CharacterObject& character, engine::SceneObject& parent) {
  return &engine::SceneObject::CreateTemplate(character.Name() + "Car", [](engine::SceneObject&) {}, &parent);
}

}  // namespace

void SortCharacters(std::vector<CharacterObject*>& list) {
  std::stable_sort(list.begin(), list.end(), [](const CharacterObject* a, const CharacterObject* b) {
    if (a->IsBonusCharacter() != b->IsBonusCharacter()) return a->IsBonusCharacter();
    if (a->IsDefaultCharacter() != b->IsDefaultCharacter()) return a->IsDefaultCharacter();
    if (a->PiecesRequired() != b->PiecesRequired()) return a->PiecesRequired() < b->PiecesRequired();
    return a->ID() < b->ID();
  });
}

CharacterManager::CharacterManager()
    : lastPlayedCharacterID(std::make_unique<Observable<int>>(DefaultLastPlayedCharacterID)) {}

CharacterManager::~CharacterManager() = default;

void CharacterManager::UseCharacterFolder(std::string directory) { CharacterFolder() = std::move(directory); }

void CharacterManager::SetPlayerTemplateFactory(PlayerTemplateFactory factory) { TemplateFactory() = std::move(factory); }

void CharacterManager::Initialize() {
  const std::string folder = CharacterFolder().empty() ? AssetFolder("CharacterObjects") : CharacterFolder();
  loaded = CharacterLibrary::LoadDirectory(folder, BoostLibrary::Shared());
  const PlayerTemplateFactory& factory = TemplateFactory() ? TemplateFactory() : PlayerTemplateFactory(DefaultTemplate);
  characters.clear();
  for (auto& character : loaded) {
    character->Enable();
    if (!character->Player()) character->SetPlayer(factory(*character, GetSceneObject()));
    if (character->Player()) characters.push_back(character.get());
  }
  SortCharacters(characters);

  lastPlayedCharacterID = MakePersistedInt("Player_LastPlayedCharacterID", DefaultLastPlayedCharacterID);
  selectedIndex = -1;
  for (std::size_t i = 0; i < characters.size() && selectedIndex < 0; ++i)
    if (characters[i]->ID() == lastPlayedCharacterID->Value()) selectedIndex = static_cast<int>(i);
  for (std::size_t i = 0; i < characters.size() && selectedIndex < 0; ++i)
    if (characters[i]->IsUnlocked()) selectedIndex = static_cast<int>(i);
  if (selectedIndex < 0) selectedIndex = 0;
  if (!characters.empty()) {
    SetSelectedCharacter(characters[static_cast<std::size_t>(selectedIndex)]);
    SetBoosts();
  }
  sessionSubscribed = SessionLink::SubscribePlayerDie(*this);
}

void CharacterManager::Start() {
  if (!sessionSubscribed) sessionSubscribed = SessionLink::SubscribePlayerDie(*this);
}

void CharacterManager::Deinitialize() {
  if (sessionSubscribed) SessionLink::UnsubscribePlayerDie(*this);
}

void CharacterManager::SetSelectedCharacter(CharacterObject* character) {
  selectedCharacter = character;
  if (auto& hook = ProgressionHooks::Get().setActiveBoostTime) hook();
}

void CharacterManager::SetBoosts() {
  if (selectedCharacter && selectedCharacter->ActiveBoost()) {
    const Boost& boost = *selectedCharacter->ActiveBoost();
    if (const PowerupKindRow* row = FindPowerupKindForBoost(boost.Type()))
      SetActiveBoostPowerup(row->kind);
    else
      engine::Log::Error("The active boost " + boost.Name() + " is of type " + std::string(BoostTypeName(boost.Type())) +
                         ", which fires no power-up (see play/powerups/PowerupKinds.h)");
  }
  if (auto& hook = ProgressionHooks::Get().setActiveBoostTime) hook();
}

void CharacterManager::SetActiveBoostPowerup(PowerupKind kind) {
  if (!powerupParent) return;
  engine::SceneObject* found = nullptr;
  for (std::size_t i = 0; i < powerupParent->ChildCount(); ++i) {
    engine::SceneObject& child = powerupParent->Child(i);
    if (const Powerup* powerup = child.GetComponent<Powerup>(); powerup && powerup->Kind() == kind) found = &child;
  }
  if (found) {
    activeBoostPowerup = found;
  } else {
    const PowerupKindRow* row = FindPowerupKind(kind);
    engine::Log::Error("No power-up object " + std::string(row ? row->name : "?") + " under " + powerupParent->Name() +
                       "; the selected car keeps its previous power-up");
  }
}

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
  if (moved) {
    if (auto& sound = ProgressionHooks::Get().playSound)
      sound(Brindlewick::BWAudioManager::SOUNDS_BANK, "ScrollWheel");
    else
      Brindlewick::BWAudioManager::Play("ScrollWheel", Brindlewick::BWAudioManager::SOUNDS_BANK);
  }
  ApplySelection(true);
  return selectedIndex;
}

void CharacterManager::SwitchSelectedCharacter() { ApplySelection(false); }

void CharacterManager::ApplySelection(bool tellMenu) {
  if (selectedIndex < 0 || selectedIndex >= static_cast<int>(characters.size())) return;
  CharacterObject* character = characters[static_cast<std::size_t>(selectedIndex)];
  SetSelectedCharacter(character);
  if (tellMenu)
    if (auto& menu = ProgressionHooks::Get().carChanged) menu(*character);
  SetBoosts();
  SessionLink::SwitchCharacter();
  SessionLink::SetPowerPelletTemplate(character->ActiveBoost() ? character->ActiveBoost()->GameSprite() : nullptr);
}

void CharacterManager::Played() {
  if (selectedCharacter) lastPlayedCharacterID->SetValue(selectedCharacter->ID());
}

int CharacterManager::ScoreBonus(int score) const {
  if (!selectedCharacter || score <= 0) return 0;
  const Boost* passive = selectedCharacter->PassiveBoost();
  if (!passive || passive->Type() != BoostType::Score) return 0;
  const double value = passive->CalculateBoostValue(selectedCharacter->Level().Value());
  // nearbyint follows the default rounding mode: to nearest, halves to even.
  return static_cast<int>(std::nearbyint(value * static_cast<double>(score)));
}

void CharacterManager::OnPlayerDie() {
  if (SessionLink::IsPlaying()) return;
  if (const int bonus = ScoreBonus(SessionLink::Score()); bonus != 0) SessionLink::ScorePoints(bonus);
}

void CharacterManager::UnlockAllCharacters() {
  if (!SessionLink::DebugMode()) return;
  for (CharacterObject* character : characters)
    if (character->Level().Value() <= 0) character->LevelUp();
}
