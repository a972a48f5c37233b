#pragma once
// GachaManager: the draws that hand out puzzle pieces. For each piece a character is
// picked by weighted chance (six criteria, flattened by a decay curve), then the piece
// is new or, with probability d^(rerolls+1), a duplicate worth a coin refund. A saved
// reroll counter makes duplicates rarer after each duplicate and likelier again after
// new pieces. The tutorial can force every piece onto one character.
#include <memory>
#include <string>
#include <vector>

#include "foundation/Observable.h"
#include "foundation/Singleton.h"
#include "progression/GachaCharacterParameter.h"
#include "progression/GachaPieceUnlockInfo.h"
#include "progression/GachaSettings.h"

class CharacterObject;

class GachaManager : public Singleton<GachaManager> {
 public:
  GachaManager();
  ~GachaManager() override;

  /// Registers the six criteria, creates the saved reroll counter and ranks the
  /// characters (every Initialize of the scene has run by now).
  void Start() override;

  /// Applies tuning values (weights by slot, curve, decrement); ranks the characters
  /// again when they are already known.
  void ApplySettings(const GachaSettings& settings);

  /// Appends a parameter when `index` is past the end, then names it and sets its
  /// function; its weight stays.
  void AddParameter(int index, std::string name, GachaCharacterParameterFunction function);
  const std::vector<GachaCharacterParameter>& Parameters() const { return parameters; }

  /// One draw of `amount` pieces, each applied before the next is drawn. The list is
  /// reused by the next draw. Does not take coins (the screen pays first). Empty, with an
  /// error line, when no character can be drawn.
  std::vector<GachaPieceUnlockInfo>& OpenGacha(int amount = 2);
  /// One paid draw, whole or not at all: pays PlayerManager::GachaCoinRequirement and
  /// draws `amount` pieces as one change of the saved game, so a stop at any moment
  /// keeps either the coins or everything they bought (pieces, levels, refunds, the
  /// reroll counter). Null, with nothing paid, below the price or with no character to
  /// draw. The list is OpenGacha's.
  std::vector<GachaPieceUnlockInfo>* PurchaseAndOpenGacha(int amount = 2);
  /// Every piece goes to `character`, and is always new, until ConfigureForNormal.
  void ConfigureForFTU(CharacterObject* character) { forcedCharacter = character; }
  void ConfigureForNormal() { forcedCharacter = nullptr; }
  CharacterObject* ForcedCharacter() const { return forcedCharacter; }

  /// Draws one piece into `info` and applies it.
  void RollPieceUnlock(GachaPieceUnlockInfo& info);
  /// Applies `piece` of `character` (a new piece or a refunded duplicate) and records it.
  void WritePieceUnlockInfo(GachaPieceUnlockInfo& info, CharacterObject& character, int piece);
  /// Re-ranks the drawable characters and recomputes the two normalisers.
  void UpdateCharacters();

  // ---- criteria (unclamped) ----
  static float LowerThanMaxLevel(const CharacterObject& character);
  static float PuzzleCompletion(const CharacterObject& character);
  static float PuzzlePieceCount(const CharacterObject& character);
  /// 0 when any unlocked character (this one included) has the same active boost.
  float ActivePowerupVariety(const CharacterObject& character) const;
  /// 0 when any unlocked character (this one included) has the same passive boost.
  float PassivePowerupVariety(const CharacterObject& character) const;
  /// 1 for a locked puzzle of at most 4 pieces while the levels of the characters other
  /// than the bonus one sum to less than 3.
  float FirstUnlockFudge(const CharacterObject& character) const;

  // ---- chances ----
  float TotalValue(const CharacterObject& character) const;
  float NormalizedValue(const CharacterObject& character) const;
  float DecayedNormalizedValue(const CharacterObject& character) const;
  /// The probability that the next piece goes to `character` (uniform over the drawable
  /// characters when every weight is 0).
  float Chance(const CharacterObject& character) const;
  /// The curve itself: v x linearPoint^e at or below the linear point, else v^e.
  static float Decay(float normalizedValue, float linearPoint, float exponent);

  /// The drawable characters, highest total value first.
  const std::vector<CharacterObject*>& Characters() const { return characters; }
  float HighestPriority() const { return highestPriority; }
  float TotalChance() const { return totalChance; }
  /// The saved reroll counter ("Gacha_DuplicateRerollCount", default 1).
  Observable<float>& DuplicateRerollCount() { return *duplicateRerollCount; }
  const GachaSettings& Settings() const { return settings; }

 private:
  /// Every character of the collection (drawable or not).
  const std::vector<CharacterObject*>& AllCharacters() const;
  bool SharesBoostWithUnlocked(const CharacterObject& character, bool active) const;
  int CoinBalance() const;

  static constexpr std::size_t DrawRoom = 8;  // pieces a draw's list has room for up front
  std::vector<GachaPieceUnlockInfo> infoList;
  std::vector<CharacterObject*> characters;
  CharacterObject* forcedCharacter = nullptr;
  std::vector<GachaCharacterParameter> parameters;
  GachaSettings settings;
  float highestPriority = 1.0f;
  float totalChance = 0.0f;
  std::unique_ptr<Observable<float>> duplicateRerollCount;
  bool started = false;
};
