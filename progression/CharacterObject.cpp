#include "progression/CharacterObject.h"

#include "progression/PersistedValues.h"

CharacterObject::CharacterObject()
    // Until Enable binds them to the store, the values are plain defaults so that an
    // asset is always safe to read.
    : currentPieces(std::make_unique<Observable<int>>(0)), level(std::make_unique<Observable<int>>(0)) {}

CharacterObject::~CharacterObject() = default;

void CharacterObject::Enable() {
  currentPieces = MakePersistedInt("Character_" + name + "_CurrentPieces", 0);
  level = MakePersistedInt("Character_" + name + "_CurrentLevel", (isDefaultCharacter || isBonusCharacter) ? 1 : 0);
  LevelChanged();
}

void CharacterObject::SetLevel(int value) { level->SetValue(value); }

int CharacterObject::PiecesRequired() const {
  return useFTUPieces ? static_cast<int>(::PiecesRequired::FTU) : static_cast<int>(piecesRequired);
}

int CharacterObject::CurrentPieceCount() const {
  return Mask(currentPieces->Value() & static_cast<int>(CompletePiecesMask())).BitCount();
}

bool CharacterObject::GetPiece(int index) const { return CurrentPiecesMask().HasBit(index); }

bool CharacterObject::IsCompleted() const { return CurrentPiecesMask().HasAllBits(CompletePiecesMask()); }

void CharacterObject::SetPiece(int index) {
  if (IsMaxLevel()) return;
  currentPieces->SetValue(static_cast<int>(CurrentPiecesMask().SetBit(index)));
  if (IsCompleted()) LevelUp();
}

void CharacterObject::LevelUp() {
  if (IsMaxLevel()) return;
  level->SetValue(level->Value() + 1);
  // At the top level the full puzzle stays on show; below it the next puzzle begins.
  currentPieces->SetValue(IsMaxLevel() ? static_cast<int>(CompletePiecesMask()) : 0);
  OnLevelUp.Invoke(characterName, level->Value());
}

void CharacterObject::LevelChanged() { useFTUPieces = !ftuPieceSprites.empty() && level->Value() <= 0; }
