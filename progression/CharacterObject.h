#pragma once
// CharacterObject: one playable car as a data asset: its name, puzzle, level, the two
// boosts and the car template. Locked at level 0; every completed puzzle raises the
// level by one up to MaxLevel, and at MaxLevel the puzzle stays shown complete.
//
// The owned pieces and the level are saved under "Character_<asset>_CurrentPieces" and
// "Character_<asset>_CurrentLevel" from the moment the asset is enabled (Enable).
#include <memory>
#include <string>
#include <vector>

#include "foundation/Handler.h"
#include "foundation/Observable.h"
#include "progression/CarLook.h"
#include "world/Mask.h"

class Boost;

namespace engine {
class SceneObject;
}

/// Size of a character's puzzle; the value is the number of pieces.
enum class PiecesRequired : int { FTU = 2, Small = 4, Medium = 9, Large = 16 };

class CharacterObject {
 public:
  /// The character reached a level (raised on every level-up): its name and the new level.
  Handler<const std::string&, int> OnLevelUp;

  static constexpr int MaxLevel = 7;

  /// Descriptive labels carried by the asset; no rule reads them.
  enum class Category { Classic, Sporty, Utility, Novelty };
  enum class CarModel { Standard, Compact, Heavy, Special };
  enum class Status { Common, Rare, Epic, Legendary };

  CharacterObject();
  ~CharacterObject();
  CharacterObject(const CharacterObject&) = delete;
  CharacterObject& operator=(const CharacterObject&) = delete;

  // ---- asset data ----
  /// The asset's own name (file name without extension); the save keys are built from it.
  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const std::string& CharacterName() const { return characterName; }
  void SetCharacterName(std::string value) { characterName = std::move(value); }
  const std::string& Icon() const { return icon; }
  void SetIcon(std::string value) { icon = std::move(value); }
  bool IsDefaultCharacter() const { return isDefaultCharacter; }
  void SetIsDefaultCharacter(bool value) { isDefaultCharacter = value; }
  bool IsBonusCharacter() const { return isBonusCharacter; }
  void SetIsBonusCharacter(bool value) { isBonusCharacter = value; }
  /// The size of the normal puzzle (the tutorial puzzle aside).
  ::PiecesRequired NormalPiecesRequired() const { return piecesRequired; }
  void SetPiecesRequired(::PiecesRequired value) { piecesRequired = value; }
  const Boost* PassiveBoost() const { return passiveBoost; }
  void SetPassiveBoost(const Boost* value) { passiveBoost = value; }
  const Boost* ActiveBoost() const { return activeBoost; }
  void SetActiveBoost(const Boost* value) { activeBoost = value; }
  Category GetCategory() const { return category; }
  void SetCategory(Category value) { category = value; }
  CarModel Model() const { return model; }
  void SetModel(CarModel value) { model = value; }
  Status GetStatus() const { return status; }
  void SetStatus(Status value) { status = value; }
  /// The car template spawned for a run and shown in the garage; null when none is set.
  engine::SceneObject* Player() const { return player; }
  void SetPlayer(engine::SceneObject* value) { player = value; }
  /// The sprite names of the normal puzzle's pieces, in piece order.
  const std::vector<std::string>& NormalPieceSprites() const { return pieceSprites; }
  void SetPieceSprites(std::vector<std::string> value) { pieceSprites = std::move(value); }
  /// The two pieces of the tutorial puzzle; empty when the character has none.
  const std::vector<std::string>& FTUPieceSprites() const { return ftuPieceSprites; }
  void SetFTUPieceSprites(std::vector<std::string> value) { ftuPieceSprites = std::move(value); }
  int ID() const { return id; }
  void SetID(int value) { id = value; }
  /// How the car is drawn.
  const CarLook& Look() const { return look; }
  void SetLook(const CarLook& value) { look = value; }

  // ---- saved state ----
  /// Creates the saved pieces and level (defaults: no pieces; level 1 for the default
  /// and the bonus character, else 0), then LevelChanged. Called once when loaded.
  void Enable();
  /// The level observable: 0 locked, 1 to MaxLevel unlocked.
  Observable<int>& Level() const { return *level; }
  /// Sets the level directly (saved).
  void SetLevel(int value);
  /// The owned-piece bits observable (bit i = piece i owned).
  Observable<int>& CurrentPieces() const { return *currentPieces; }

  // ---- puzzle ----
  /// Does the character currently use its two-piece tutorial puzzle.
  bool UseFTUPieces() const { return useFTUPieces; }
  /// Pieces of the puzzle in use: 2 for the tutorial puzzle, else the normal size.
  int PiecesRequired() const;
  /// Sprite names of the puzzle in use.
  const std::vector<std::string>& PieceSprites() const { return useFTUPieces ? ftuPieceSprites : pieceSprites; }
  bool IsUnlocked() const { return level->Value() > 0; }
  bool IsMaxLevel() const { return level->Value() > MaxLevel - 1; }
  Mask CurrentPiecesMask() const { return Mask(currentPieces->Value()); }
  /// The lowest PiecesRequired bits: the whole puzzle in use.
  Mask CompletePiecesMask() const { return Mask::Bits(PiecesRequired()); }
  /// Owned pieces of the puzzle in use.
  int CurrentPieceCount() const;
  /// Is piece `index` owned.
  bool GetPiece(int index) const;
  /// Adds piece `index`; completing the puzzle levels the character up. No effect at
  /// MaxLevel.
  void SetPiece(int index);
  /// Does the owned mask hold the whole puzzle in use.
  bool IsCompleted() const;
  /// One level up (saved, reported to analytics); at MaxLevel the full puzzle stays
  /// owned, below it the next puzzle starts empty. No effect at MaxLevel.
  void LevelUp();
  /// Re-decides whether the tutorial puzzle is in use: only while locked and only when
  /// the character has tutorial pieces. Runs when enabled and after the menu has shown
  /// an unlock.
  void LevelChanged();

 private:
  std::string name;
  std::string characterName;
  std::string icon;
  bool isDefaultCharacter = false;
  ::PiecesRequired piecesRequired = ::PiecesRequired::Small;
  bool useFTUPieces = false;
  std::unique_ptr<Observable<int>> currentPieces;
  std::unique_ptr<Observable<int>> level;
  const Boost* passiveBoost = nullptr;
  const Boost* activeBoost = nullptr;
  Category category = Category::Classic;
  CarModel model = CarModel::Standard;
  Status status = Status::Common;
  engine::SceneObject* player = nullptr;
  std::vector<std::string> pieceSprites;
  std::vector<std::string> ftuPieceSprites;
  int id = 0;
  bool isBonusCharacter = false;
  CarLook look;
};
