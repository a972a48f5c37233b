/*
 * Scores characters by weighted criteria, ranks them and turns the scores into draw chances; a
 * draw then picks a character, decides between a new and an owned piece and applies it.
 * UpdateCharacters rebuilds the ranking and the two divisors behind the chances, so it has to
 * follow a change of weights, levels or pieces. WritePieceUnlockInfo runs it after each piece,
 * which lets the second piece of a draw see the first one's effect. Until Start has run, the
 * criteria score 0 and the character list is empty.
 */
#include "progression/GachaManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/BWExtensions.h"
#include "foundation/BWLog.h"
#include "engine/core/Random.h"
#include "engine/core/Report.h"
#include "engine/platform/PreferenceStore.h"
#include "world/boosts/Boost.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/PersistedValues.h"
#include "progression/PlayerManager.h"
#include "world/Game.h"

GachaManager::GachaManager() {
  infoList.reserve(DrawRoom);
  settings = GachaSettings::LoadDefault();
  for (int i = 0; i < GachaSettings::ParameterCount; ++i) {
    parameters.emplace_back();
    parameters.back().SetWeight(settings.weights[static_cast<std::size_t>(i)]);
  }
  // A plain, unsaved counter keeps DuplicateRerollCount() from dereferencing null before Start.
  duplicateRerollCount = std::make_unique<Observable<float>>(1.0f);
}

GachaManager::~GachaManager() = default;

void GachaManager::Start() {
  const auto& names = GachaSettings::ParameterNames();
  AddParameter(0, names[0], &GachaManager::LowerThanMaxLevel);
  AddParameter(1, names[1], &GachaManager::PuzzleCompletion);
  AddParameter(2, names[2], &GachaManager::PuzzlePieceCount);
  AddParameter(3, names[3], [this](const CharacterObject& c) { return ActivePowerupVariety(c); });
  AddParameter(4, names[4], [this](const CharacterObject& c) { return PassivePowerupVariety(c); });
  AddParameter(5, names[5], [this](const CharacterObject& c) { return FirstUnlockFudge(c); });
  // This replaces the observable itself, so a reference taken from DuplicateRerollCount() before
  // Start is no longer valid.
  duplicateRerollCount = MakePersistedFloat("Gacha_DuplicateRerollCount", 1.0f);
  // The run report's counters exist from the start, so counting never allocates.
  for (std::string_view path :
       {"gacha.draws", "gacha.duplicates", "gacha.unlocks", "gacha.levelUps", "rewards.coins.duplicates"})
    engine::Report::Add(path, 0);
  started = true;
  UpdateCharacters();
}

void GachaManager::ApplySettings(const GachaSettings& value) {
  settings = value;
  for (std::size_t i = 0; i < parameters.size() && i < settings.weights.size(); ++i)
    parameters[i].SetWeight(settings.weights[i]);
  // Before Start there are no functions to score with; Start does the first ranking itself.
  if (started) UpdateCharacters();
}

void GachaManager::AddParameter(int index, std::string name, GachaCharacterParameterFunction function) {
  if (index >= static_cast<int>(parameters.size())) {
    // An index past the end lands in the next free slot: with six parameters, index 9 becomes 6.
    // The new slot's weight is 0.
    parameters.emplace_back();
    index = static_cast<int>(parameters.size()) - 1;
  }
  parameters[static_cast<std::size_t>(index)].Initialize(std::move(name), std::move(function));
}

// ---------------------------------------------------------------------------------
// Criteria

float GachaManager::LowerThanMaxLevel(const CharacterObject& c) {
  // Level 0 gives 1, level 3 gives 4/7 and MaxLevel gives 0.
  return 1.0f - static_cast<float>(c.Level().Value()) / static_cast<float>(CharacterObject::MaxLevel);
}

float GachaManager::PuzzleCompletion(const CharacterObject& c) {
  // At MaxLevel the full puzzle stays owned, which would otherwise score the highest value.
  if (c.IsMaxLevel()) return 0.0f;
  // Counts missing pieces in sixteenths, not the share owned: 3 of 4 gives 15/16, an empty 4-piece
  // puzzle 12/16, an empty 16-piece one 0.
  return static_cast<float>(c.CurrentPieceCount() - c.PiecesRequired() + 16) * 0.0625f;
}

float GachaManager::PuzzlePieceCount(const CharacterObject& c) {
  if (c.IsMaxLevel()) return 0.0f;
  return static_cast<float>(c.PiecesRequired()) * 0.0625f;
}

const std::vector<CharacterObject*>& GachaManager::AllCharacters() const {
  // Gives the returned reference something to refer to when there is no manager.
  static const std::vector<CharacterObject*> none;
  CharacterManager* manager = CharacterManager::Instance();
  return manager ? manager->Characters() : none;
}

bool GachaManager::SharesBoostWithUnlocked(const CharacterObject& character, bool active) const {
  const Boost* mine = active ? character.ActiveBoost() : character.PassiveBoost();
  for (const CharacterObject* other : AllCharacters()) {
    if (!other->IsUnlocked()) continue;
    // Boosts are compared by address, so two characters without a boost also count as sharing one.
    if ((active ? other->ActiveBoost() : other->PassiveBoost()) == mine) return true;
  }
  return false;
}

float GachaManager::ActivePowerupVariety(const CharacterObject& c) const {
  return SharesBoostWithUnlocked(c, true) ? 0.0f : 1.0f;
}

float GachaManager::PassivePowerupVariety(const CharacterObject& c) const {
  return SharesBoostWithUnlocked(c, false) ? 0.0f : 1.0f;
}

float GachaManager::FirstUnlockFudge(const CharacterObject& c) const {
  if (c.PiecesRequired() > 4 || c.IsUnlocked()) return 0.0f;
  int levels = 0;
  // Bonus characters start at level 1 and would use up the allowance. With one default character,
  // also at level 1, the bonus ends after two further levels.
  for (const CharacterObject* other : AllCharacters())
    if (!other->IsBonusCharacter()) levels += other->Level().Value();
  return levels < 3 ? 1.0f : 0.0f;
}

// ---------------------------------------------------------------------------------
// Chances

float GachaManager::TotalValue(const CharacterObject& c) const {
  float total = 0.0f;
  for (const GachaCharacterParameter& p : parameters) total += p.GetWeightedValue(c);
  return total;
}

// The top-ranked character gets 1. UpdateCharacters keeps the divisor from being 0.
float GachaManager::NormalizedValue(const CharacterObject& c) const { return TotalValue(c) / highestPriority; }

float GachaManager::Decay(float v, float linearPoint, float exponent) {
  // With linearPoint 0.5 and exponent 2, 0.4 takes the straight line to 0.4 x 0.25 = 0.1, while
  // 0.8 takes the power to 0.64.
  if (v <= linearPoint) return v * std::pow(linearPoint, exponent);
  return std::pow(v, exponent);
}

float GachaManager::DecayedNormalizedValue(const CharacterObject& c) const {
  // Despite its name, highestPriorityChance is the curve's exponent, not a probability; raising it
  // favours the top-ranked characters more.
  return Decay(NormalizedValue(c), settings.linearPoint, settings.highestPriorityChance);
}

float GachaManager::Chance(const CharacterObject& c) const {
  // With every weight at 0 the pick is uniform, and so is the chance shown for it.
  if (totalChance <= 0.0f) {
    const bool drawable = std::find(characters.begin(), characters.end(), &c) != characters.end();
    return drawable ? 1.0f / static_cast<float>(characters.size()) : 0.0f;
  }
  return DecayedNormalizedValue(c) / totalChance;
}

void GachaManager::UpdateCharacters() {
  characters.clear();
  // A locked bonus character stays out of the list, so a weighted draw cannot unlock it.
  for (CharacterObject* c : AllCharacters())
    if (!c->IsBonusCharacter() || c->IsUnlocked()) characters.push_back(c);
  // Highest value first, ties in the cars' order. An insertion sort: a few cars, and
  // unlike std::stable_sort it takes no scratch buffer from the heap mid-draw.
  for (std::size_t i = 1; i < characters.size(); ++i) {
    CharacterObject* moving = characters[i];
    const float value = TotalValue(*moving);
    std::size_t j = i;
    for (; j > 0 && value > TotalValue(*characters[j - 1]); --j) characters[j] = characters[j - 1];
    characters[j] = moving;
  }
  // The order matters: the front is the maximum only after the sort, and the sum below already
  // divides by highestPriority.
  highestPriority = characters.empty() ? 0.0f : TotalValue(*characters.front());
  // With all scores at 0 this avoids 0/0; totalChance then stays 0, which Chance treats as a
  // uniform pick.
  if (highestPriority == 0.0f) highestPriority = 1.0f;
  totalChance = 0.0f;
  for (CharacterObject* c : characters) totalChance += DecayedNormalizedValue(*c);
}

// ---------------------------------------------------------------------------------
// Draws

std::vector<GachaPieceUnlockInfo>& GachaManager::OpenGacha(int amount) {
  infoList.clear();
  if (characters.empty() && !forcedCharacter) {
    // Only possible with a broken character folder: hand out nothing rather than pieces of no one.
    Brindlewick::BWLog::LogError("The gacha has no character to draw; check the CharacterObjects assets");
    return infoList;
  }
  // The list was cleared, so each entry starts from its defaults and nothing of the last draw
  // remains. A negative amount gives an empty list.
  infoList.resize(static_cast<std::size_t>(std::max(amount, 0)));
  for (GachaPieceUnlockInfo& info : infoList) RollPieceUnlock(info);
  return infoList;
}

std::vector<GachaPieceUnlockInfo>* GachaManager::PurchaseAndOpenGacha(int amount) {
  PlayerManager* player = PlayerManager::Instance();
  if (!player) {
    Brindlewick::BWLog::LogError("A gacha draw needs the PlayerManager to pay; nothing was drawn");
    return nullptr;
  }
  if (characters.empty() && !forcedCharacter) {
    // Refused before paying: coins must never go for a draw that hands out nothing.
    Brindlewick::BWLog::LogError("The gacha has no character to draw; check the CharacterObjects assets");
    return nullptr;
  }
  // The payment, both pieces, the levels they complete, the refunds and the reroll
  // counter reach the disk in one transaction, whatever commits in between.
  engine::PreferenceStore::ChangeGroup draw(engine::PreferenceStore::Shared());
  if (!player->PurchaseGacha()) return nullptr;
  std::vector<GachaPieceUnlockInfo>& drawn = OpenGacha(amount);
  engine::Report::Add("gacha.draws");
  for (const GachaPieceUnlockInfo& piece : drawn) {
    if (piece.IsDuplicate()) {
      engine::Report::Add("gacha.duplicates");
      engine::Report::Add("rewards.coins.duplicates", piece.afterCoins - piece.beforeCoins);
    }
    if (piece.unlockType == GachaPieceUnlockType::UnlockCar) engine::Report::Add("gacha.unlocks");
    if (piece.unlockType == GachaPieceUnlockType::LevelUpCar) engine::Report::Add("gacha.levelUps");
  }
  return &drawn;
}

void GachaManager::RollPieceUnlock(GachaPieceUnlockInfo& info) {
  if (characters.empty() && !forcedCharacter) {
    Brindlewick::BWLog::LogError("The gacha has no character to draw; check the CharacterObjects assets");
    return;
  }
  // The reference is to the character itself, not to its slot in the list, so it survives the
  // re-ranking that WritePieceUnlockInfo does.
  CharacterObject& character =
      forcedCharacter ? *forcedCharacter
                      : **Brindlewick::BWExtensions::WeightedRandom(
                            characters, [this](const CharacterObject* c) { return DecayedNormalizedValue(*c); });

  // Rounds up, so a counter of 1.3 means 2 rerolls; the cap limits the loop below to 101 tests.
  const int rerolls = static_cast<int>(std::min(100.0f, std::ceil(duplicateRerollCount->Value())));
  const float own = static_cast<float>(character.CurrentPieceCount()) / static_cast<float>(character.PiecesRequired());
  int ownedAll = 0, requiredAll = 0;
  for (const CharacterObject* c : characters) {
    ownedAll += c->CurrentPieceCount();
    requiredAll += c->PiecesRequired();
  }
  const float global = requiredAll > 0 ? static_cast<float>(ownedAll) / static_cast<float>(requiredAll) : own;
  // The smaller share protects a nearly full puzzle: 3 of 4 owned with a quarter owned overall
  // gives 0.25. A full puzzle has to give 1, since it has no new piece left to hand out.
  const float d = own == 1.0f ? 1.0f : std::min(own, global);

  bool duplicate = false;
  if (d > 0.0f && !forcedCharacter) {
    duplicate = true;
    for (int i = 0; i <= rerolls; ++i) {
      // One test above d is enough for a new piece. With d = 0.5 and one reroll, a duplicate needs
      // two failed tests, a chance of 0.25.
      if (engine::Random::Value() > d) {
        duplicate = false;
        break;
      }
    }
  }

  if (duplicate) {
    const int piece = character.CurrentPiecesMask().RandomIndex();
    // Once every drawable puzzle is full, duplicates cannot be avoided, and the counter would only
    // climb without effect.
    if (global < 1.0f) duplicateRerollCount->SetValue(duplicateRerollCount->Value() + 1.0f);
    WritePieceUnlockInfo(info, character, piece);
    return;
  }
  // For a 4-piece puzzle with pieces 0 and 2 owned, 1111 without 0101 leaves 1010: piece 1 or 3.
  const Mask missing(static_cast<int>(character.CompletePiecesMask()) &
                     ~static_cast<int>(character.CurrentPiecesMask()));
  const int piece = missing.RandomIndex();
  // At 0 there are no rerolls, but the first test still runs, so a duplicate then has chance d.
  duplicateRerollCount->SetValue(std::max(0.0f, duplicateRerollCount->Value() - settings.duplicateRerollDecrement));
  WritePieceUnlockInfo(info, character, piece);
}

void GachaManager::WritePieceUnlockInfo(GachaPieceUnlockInfo& info, CharacterObject& character, int piece) {
  info.character = &character;
  info.pieceNumber = piece;
  info.previousPiecesMask = character.CurrentPiecesMask();
  info.beforeCoins = CoinBalance();
  // Kept to detect a completed puzzle: below MaxLevel, LevelUp empties the pieces, so the mask
  // afterwards would not show it.
  const int levelBefore = character.Level().Value();

  // Has to be read before SetPiece, after which a new piece would look owned too.
  const bool duplicate = character.GetPiece(piece);
  if (duplicate) {
    info.unlockType = GachaPieceUnlockType::DuplicatePiece;
    // Without a PlayerManager nothing is refunded, and both coin values are recorded as 0.
    if (PlayerManager* player = PlayerManager::Instance()) player->AddCoins(PlayerManager::GachaDuplicateRefund);
    info.appliedPiecesMask = character.CurrentPiecesMask();
  } else {
    // The full mask is taken before the piece: a completed tutorial puzzle is measured
    // on its own two pieces even if the character moves to its normal puzzle later.
    const Mask complete = character.CompletePiecesMask();
    character.SetPiece(piece);
    if (character.Level().Value() > levelBefore) {
      info.unlockType = levelBefore == 0 ? GachaPieceUnlockType::UnlockCar : GachaPieceUnlockType::LevelUpCar;
      info.appliedPiecesMask = complete;
    } else {
      info.unlockType = GachaPieceUnlockType::IncompletePuzzle;
      info.appliedPiecesMask = character.CurrentPiecesMask();
    }
  }
  info.afterCoins = CoinBalance();

  if (Game::DebugMode()) {
    const std::string what = duplicate ? std::string("duplicate piece")
                                       : "piece " + std::to_string(character.CurrentPieceCount()) + "/" +
                                             std::to_string(character.PiecesRequired());
    const std::string line = "Rolled " + what + " for " + character.Name() + " Lv." + std::to_string(levelBefore);
    Brindlewick::BWLog::Log(line, duplicate ? "red" : "");
  }
  // A new piece or level shifts this character's score, and an unlock can lower the boost variety
  // of others, so the next roll needs fresh chances.
  UpdateCharacters();
}

int GachaManager::CoinBalance() const {
  PlayerManager* player = PlayerManager::Instance();
  return player ? player->PlayerCoins().Value() : 0;
}
