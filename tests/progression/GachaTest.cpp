// The gacha: the six criteria, the decay curve, duplicates with probability
// d^(rerolls+1), refunds and the reroll counter, unlock kinds, forced draws and the
// settings file.
#include <cmath>
#include <fstream>
#include <map>

#include "progression/GachaSettings.h"
#include "tests/progression/ProgressionFixture.h"

namespace {

// A fixture collection written to a folder of its own.
void WriteCharacter(const std::string& folder, const std::string& name, const std::string& json) {
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before a loader opens it.
  std::ofstream(folder + "/" + name + ".json") << json;
}

}  // namespace

TEST_F(ProgressionTest, CriteriaScoreLevelPuzzleVarietyAndFirstUnlocks) {
  StartManagers();
  CharacterObject& bumble = Character("Bumble");      // 9 pieces, SnowDay + MoreCoins
  CharacterObject& blizzard = Character("Blizzard");  // 16 pieces, SnowDay + PowerupBoost
  CharacterObject& pip = Character("Pip");            // tutorial puzzle, Magnet + PowerupBoost
  CharacterObject& biscuit = Character("Biscuit");    // 4 pieces, BeepBeep + MoreCoins (Comet has MoreCoins)

  // The share of levels still to gain: (7 - 0) / 7 for a locked car, and 4 / 7 at level 3 below.
  EXPECT_FLOAT_EQ(GachaManager::LowerThanMaxLevel(bumble), 1.0f);
  bumble.SetLevel(3);
  // Three of the nine pieces are held.
  bumble.CurrentPieces().SetValue(0b111);
  EXPECT_FLOAT_EQ(GachaManager::LowerThanMaxLevel(bumble), 4.0f / 7.0f);
  // Counts back from 16 by the pieces still missing: 16 - 6 = 10, or 0.625. A small puzzle
  // therefore scores higher than a large one with equally many pieces held.
  EXPECT_FLOAT_EQ(GachaManager::PuzzleCompletion(bumble), (3 - 9 + 16) * 0.0625f);
  EXPECT_FLOAT_EQ(GachaManager::PuzzlePieceCount(bumble), 9 * 0.0625f);
  EXPECT_FLOAT_EQ(GachaManager::PuzzlePieceCount(blizzard), 1.0f);
  // The tutorial puzzle counts with its 2 pieces, 2 / 16, and not with the normal 4.
  EXPECT_FLOAT_EQ(GachaManager::PuzzlePieceCount(pip), 0.125f);
  // At the top level a car has nothing left to gain, so all three criteria drop to 0 whatever the
  // size of its puzzle.
  blizzard.SetLevel(7);
  EXPECT_FLOAT_EQ(GachaManager::LowerThanMaxLevel(blizzard), 0.0f);
  EXPECT_FLOAT_EQ(GachaManager::PuzzleCompletion(blizzard), 0.0f);
  EXPECT_FLOAT_EQ(GachaManager::PuzzlePieceCount(blizzard), 0.0f);

  // Variety: an unlocked character matches itself; a locked one scores 1 only for a
  // boost no unlocked character brings.
  EXPECT_FLOAT_EQ(gacha->ActivePowerupVariety(bumble), 0.0f);    // itself, unlocked
  EXPECT_FLOAT_EQ(gacha->PassivePowerupVariety(pip), 0.0f);      // Blizzard is unlocked with PowerupBoost
  EXPECT_FLOAT_EQ(gacha->ActivePowerupVariety(pip), 1.0f);       // nobody unlocked has Magnet
  EXPECT_FLOAT_EQ(gacha->PassivePowerupVariety(biscuit), 0.0f);  // Bumble and Comet have MoreCoins
  EXPECT_FLOAT_EQ(gacha->ActivePowerupVariety(biscuit), 1.0f);

  // First unlocks: small and locked while the non-bonus levels sum below 3.
  bumble.SetLevel(0);
  blizzard.SetLevel(1);  // Zippy 1 + Blizzard 1 = 2
  EXPECT_FLOAT_EQ(gacha->FirstUnlockFudge(pip), 1.0f);
  EXPECT_FLOAT_EQ(gacha->FirstUnlockFudge(biscuit), 1.0f);
  EXPECT_FLOAT_EQ(gacha->FirstUnlockFudge(bumble), 0.0f);  // 9 pieces
  Character("Comet").SetLevel(5);                          // the bonus car does not count
  EXPECT_FLOAT_EQ(gacha->FirstUnlockFudge(pip), 1.0f);
  // Zippy 1 + Blizzard 2 = 3 reaches the limit, which ends the help for every car.
  blizzard.SetLevel(2);
  EXPECT_FLOAT_EQ(gacha->FirstUnlockFudge(pip), 0.0f);
  EXPECT_FLOAT_EQ(gacha->FirstUnlockFudge(Character("Zippy")), 0.0f);  // unlocked
}

TEST(GachaCurve, LinearBelowThePointAndAPowerAbove) {
  struct Case {
    float v, linearPoint, exponent, expected;
  };
  // Up to and including the linear point the result is v * point^e, above it v^e. The point itself
  // belongs to the linear side: 0.2 * 0.2^2 = 0.008, where the power would give 0.04. With a point
  // of 0, only v = 0 is left on the linear side.
  for (const Case& c :
       {Case{0.1f, 0.2f, 2.0f, 0.1f * 0.04f}, Case{0.2f, 0.2f, 2.0f, 0.2f * 0.04f}, Case{0.5f, 0.2f, 2.0f, 0.25f},
        Case{1.0f, 0.2f, 3.0f, 1.0f}, Case{0.0f, 0.0f, 2.0f, 0.0f}, Case{0.5f, 0.0f, 1.0f, 0.5f}})
    EXPECT_NEAR(GachaManager::Decay(c.v, c.linearPoint, c.exponent), c.expected, 1e-6f)
        << "v " << c.v << " point " << c.linearPoint << " e " << c.exponent;
}

TEST_F(ProgressionTest, RankingAndChancesFollowTheTotalValues) {
  StartManagers();
  const auto& ranked = gacha->Characters();
  // Comet is in the list here because the bonus car starts unlocked.
  ASSERT_EQ(ranked.size(), characters->Characters().size());
  float sum = 0.0f;
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    if (i > 0) {
      // Neighbours may be equal: the order only has to be non-increasing.
      EXPECT_GE(gacha->TotalValue(*ranked[i - 1]), gacha->TotalValue(*ranked[i]));
    }
    sum += gacha->Chance(*ranked[i]);
  }
  // The chances are floats added one by one, hence the tolerance.
  EXPECT_NEAR(sum, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(gacha->HighestPriority(), gacha->TotalValue(*ranked.front()));
  // Values are normalized by the highest one, so the front of the ranking comes out as exactly 1.
  EXPECT_FLOAT_EQ(gacha->NormalizedValue(*ranked.front()), 1.0f);

  // A bonus character is drawable only while unlocked.
  Character("Comet").SetLevel(0);
  // The drawable list is not taken from the levels on the fly; it has to be rebuilt after a level
  // was changed by hand.
  gacha->UpdateCharacters();
  for (const CharacterObject* c : gacha->Characters()) EXPECT_NE(c->Name(), "Comet");
}

TEST_F(ProgressionTest, FirstDrawOfANewPlayerGivesNewPiecesAndLowersTheCounter) {
  StartManagers();
  // Read from the settings, so that a change in balancing does not break the test.
  const float decrement = gacha->Settings().duplicateRerollDecrement;
  ASSERT_FLOAT_EQ(gacha->DuplicateRerollCount().Value(), 1.0f);
  auto& infos = gacha->OpenGacha(2);
  ASSERT_EQ(infos.size(), 2u);
  for (const auto& info : infos) EXPECT_FALSE(info.IsDuplicate());
  // Each new piece lowers the counter by one decrement, and it stops at 0.
  EXPECT_FLOAT_EQ(gacha->DuplicateRerollCount().Value(), std::max(0.0f, 1.0f - 2 * decrement));
  // A reference kept from an earlier draw therefore shows the later draw's pieces.
  EXPECT_EQ(&gacha->OpenGacha(2), &infos);  // the list is reused
}

TEST_F(ProgressionTest, DuplicateChanceIsTheSmallerFractionToThePowerOfRerollsPlusOne) {
  // Two cars: A (4 pieces) holds 2, B (16 pieces) holds 2. own(A) = 0.5, own(B) = 0.125,
  // global = 4 / 20 = 0.2, so d(A) = 0.2 and d(B) = 0.125.
  testsupport::TempDir folder;
  WriteCharacter(folder.Path(), "A", CharacterJson(1, 4, "Magnet", "MoreCoins", "\"isDefaultCharacter\": true"));
  WriteCharacter(folder.Path(), "B", CharacterJson(2, 16, "Spring", "SuperDots"));
  CharacterManager::UseCharacterFolder(folder.Path());
  StartManagers();
  CharacterObject& a = Character("A");
  CharacterObject& b = Character("B");
  b.SetLevel(1);
  GachaSettings even;  // all weights 0: both cars are picked uniformly, so both get many draws
  // Without weights no car has any value, and the pick falls back to equal chances.
  even.weights.fill(0.0f);
  gacha->ApplySettings(even);

  struct Case {
    float counter;  // rounded up to the rerolls
    double dupA, dupB;
  };
  // A duplicate survives only if the first roll and each reroll hit one. Counter 1 means one
  // reroll: 0.2^2 = 0.04 for A and 0.125^2 = 0.015625 for B. 0.2 rounds up to one reroll as well,
  // while 0 leaves the plain 0.2 and 0.125.
  for (const Case& c : {Case{1.0f, 0.04, 0.015625}, Case{0.2f, 0.04, 0.015625}, Case{0.0f, 0.2, 0.125}}) {
    std::map<CharacterObject*, std::pair<int, int>> seen;  // draws, duplicates
    for (int trial = 0; trial < 8000; ++trial) {
      // A roll changes the masks and the counter, so each trial restores them and then updates the
      // gacha; otherwise the expected rates would drift.
      a.CurrentPieces().SetValue(0b0011);
      b.CurrentPieces().SetValue(0b0011);
      gacha->DuplicateRerollCount().SetValue(c.counter);
      gacha->UpdateCharacters();
      GachaPieceUnlockInfo info;
      gacha->RollPieceUnlock(info);
      auto& [draws, dups] = seen[info.character];
      ++draws;
      dups += info.IsDuplicate() ? 1 : 0;
    }
    for (auto [character, expected] : {std::pair{&a, c.dupA}, std::pair{&b, c.dupB}}) {
      const auto [draws, dups] = seen[character];
      // About 4000 of the 8000 trials should go to each car. The floor catches an uneven pick and
      // keeps the rate below from resting on too few draws.
      ASSERT_GT(draws, 1000) << character->Name();
      const double rate = static_cast<double>(dups) / draws;
      const double sigma = std::sqrt(expected * (1 - expected) / draws);
      // Five standard deviations plus a small margin. For A at 0.04 and 4000 draws, sigma is about
      // 0.0031, so the rate may be off by about 0.0165.
      EXPECT_NEAR(rate, expected, 5 * sigma + 1e-3) << character->Name() << " counter " << c.counter;
    }
  }
}

TEST_F(ProgressionTest, RerollCountRoundsUpAndIsCappedAtOneHundred) {
  // A single 4-piece car owning 2 pieces: d = 0.5, so duplicates come at 0.5^(rerolls+1).
  testsupport::TempDir folder;
  WriteCharacter(folder.Path(), "A", CharacterJson(1, 4, "Magnet", "MoreCoins", "\"isDefaultCharacter\": true"));
  CharacterManager::UseCharacterFolder(folder.Path());
  StartManagers();
  CharacterObject& a = Character("A");
  // 3.2 rounds up to 4 rerolls, giving 0.5^5 = 1 / 32; 2 stays 2, giving 0.5^3 = 1 / 8.
  for (auto [counter, expected] : {std::pair{3.2f, 1.0 / 32}, std::pair{2.0f, 1.0 / 8}}) {
    int dups = 0;
    const int trials = 10000;
    for (int trial = 0; trial < trials; ++trial) {
      a.CurrentPieces().SetValue(0b0011);
      gacha->DuplicateRerollCount().SetValue(counter);
      GachaPieceUnlockInfo info;
      gacha->RollPieceUnlock(info);
      dups += info.IsDuplicate() ? 1 : 0;
    }
    // Leaves out the factor (1 - expected) of the exact deviation, which makes the band slightly
    // wider.
    EXPECT_NEAR(static_cast<double>(dups) / trials, expected, 5 * std::sqrt(expected / trials)) << counter;
  }
  // 250 is used as 100: a duplicate would need 101 draws all at or below 0.5.
  a.CurrentPieces().SetValue(0b0011);
  gacha->DuplicateRerollCount().SetValue(250.0f);
  GachaPieceUnlockInfo info;
  gacha->RollPieceUnlock(info);
  EXPECT_FALSE(info.IsDuplicate());
  // The cap limits only the rerolls used: the stored counter stays at 250 and goes down by the
  // usual decrement.
  EXPECT_FLOAT_EQ(gacha->DuplicateRerollCount().Value(), 250.0f - gacha->Settings().duplicateRerollDecrement);
}

TEST_F(ProgressionTest, WrittenPiecesRefundDuplicatesAndReportUnlocksAndLevelUps) {
  StartManagers();
  // A balance other than 0 shows that the refund is added to it: 40 + 25 = 65.
  player->AddCoins(40);
  CharacterObject& dottie = Character("Dottie");  // locked, 4 pieces
  CharacterObject& rumble = Character("Rumble");

  GachaPieceUnlockInfo info;
  // Pieces 0 and 2 are held, so writing piece 2 is a duplicate and leaves the mask as it was.
  dottie.CurrentPieces().SetValue(0b0101);
  gacha->DuplicateRerollCount().SetValue(2.0f);
  gacha->WritePieceUnlockInfo(info, dottie, 2);
  EXPECT_EQ(info.unlockType, GachaPieceUnlockType::DuplicatePiece);
  EXPECT_EQ(info.beforeCoins, 40);
  EXPECT_EQ(info.afterCoins, 65);
  EXPECT_EQ(player->PlayerCoins().Value(), 65);
  EXPECT_EQ(static_cast<int>(info.appliedPiecesMask), 0b0101);

  // The same info is written again each time, so it describes only the latest piece.
  gacha->WritePieceUnlockInfo(info, dottie, 1);
  EXPECT_EQ(info.unlockType, GachaPieceUnlockType::IncompletePuzzle);
  EXPECT_EQ(static_cast<int>(info.previousPiecesMask), 0b0101);
  EXPECT_EQ(static_cast<int>(info.appliedPiecesMask), 0b0111);
  gacha->WritePieceUnlockInfo(info, dottie, 3);
  EXPECT_EQ(info.unlockType, GachaPieceUnlockType::UnlockCar);
  // The info keeps the full mask although the car's own mask is already back at 0, so the finished
  // puzzle can still be shown.
  EXPECT_EQ(static_cast<int>(info.appliedPiecesMask), 0b1111);
  EXPECT_EQ(dottie.Level().Value(), 1);
  EXPECT_EQ(dottie.CurrentPieces().Value(), 0);

  rumble.SetLevel(2);
  // Only piece 0 is missing. The car is already unlocked, so completing the puzzle reports a
  // level-up and not an unlock.
  rumble.CurrentPieces().SetValue(0b1110);
  gacha->WritePieceUnlockInfo(info, rumble, 0);
  EXPECT_EQ(info.unlockType, GachaPieceUnlockType::LevelUpCar);
  EXPECT_EQ(static_cast<int>(info.appliedPiecesMask), 0b1111);
  // A new piece brings no refund.
  EXPECT_EQ(info.afterCoins, info.beforeCoins);

  // The screens list pieces by what they did.
  GachaPieceUnlockInfo dup;
  // A fresh info, as constructed, sorts before one that levelled a car up, and swapping the two
  // flips the sign.
  EXPECT_EQ(dup.CompareTo(info), -1);
  EXPECT_EQ(info.CompareTo(dup), 1);
  EXPECT_EQ(info.CompareTo(info), 0);
}

TEST_F(ProgressionTest, DuplicateRaisesTheCounterWhileTheCollectionIsIncomplete) {
  // One 4-piece car owning 3 pieces: d = 0.75 with no rerolls.
  testsupport::TempDir folder;
  WriteCharacter(folder.Path(), "A", CharacterJson(1, 4, "Magnet", "MoreCoins", "\"isDefaultCharacter\": true"));
  CharacterManager::UseCharacterFolder(folder.Path());
  StartManagers();
  CharacterObject& a = Character("A");
  // The result of a roll is random, so the roll is repeated until a duplicate comes up. Missing it
  // 100 times at 0.75 has a chance of 0.25^100.
  for (int i = 0; i < 100; ++i) {
    a.CurrentPieces().SetValue(0b0111);
    gacha->DuplicateRerollCount().SetValue(0.0f);
    GachaPieceUnlockInfo info;
    gacha->RollPieceUnlock(info);
    if (info.IsDuplicate()) {
      // A duplicate raises the counter by 1, which makes the next one less likely.
      EXPECT_FLOAT_EQ(gacha->DuplicateRerollCount().Value(), 1.0f);
      EXPECT_TRUE(a.GetPiece(info.pieceNumber));
      // The mask 0b0111 holds pieces 0 to 2, so a duplicate must be one of these.
      EXPECT_LT(info.pieceNumber, 3);
      return;
    }
    EXPECT_EQ(info.pieceNumber, 3);  // the only missing piece
  }
  ADD_FAILURE() << "no duplicate in 100 rolls at d = 0.75";
}

TEST_F(ProgressionTest, EveryCarAtTopLevelMakesEveryPieceAUniformlyPickedDuplicate) {
  StartManagers();
  for (CharacterObject* c : characters->Characters()) {
    c->SetLevel(7);
    // The full mask is set by hand to match what a car holds once it has reached the top level by
    // playing.
    c->CurrentPieces().SetValue(static_cast<int>(c->CompletePiecesMask()));
  }
  gacha->UpdateCharacters();
  // Five rerolls cannot help, as there is no new piece left to find.
  gacha->DuplicateRerollCount().SetValue(5.0f);
  EXPECT_FLOAT_EQ(gacha->TotalChance(), 0.0f);
  // With a total of 0 there is nothing to divide by, so every car gets the same share.
  EXPECT_FLOAT_EQ(gacha->Chance(Character("Zippy")), 1.0f / characters->Characters().size());
  std::map<std::string, int> picks;
  const int draws = 1500;
  for (int i = 0; i < draws; ++i) {
    const int before = player->PlayerCoins().Value();
    for (const auto& info : gacha->OpenGacha(2)) {
      ASSERT_TRUE(info.IsDuplicate());
      ++picks[info.character->Name()];
    }
    // Two duplicates at a refund of 25 each.
    EXPECT_EQ(player->PlayerCoins().Value(), before + 50);
  }
  EXPECT_FLOAT_EQ(gacha->DuplicateRerollCount().Value(), 5.0f);  // the collection is complete
  // With 15 cars this is 2 * 1500 / 15 = 200 picks for each, and the band below allows about 71
  // either way.
  const double expected = 2.0 * draws / characters->Characters().size();
  ASSERT_EQ(picks.size(), characters->Characters().size());
  for (auto& [name, count] : picks) EXPECT_NEAR(count, expected, 5 * std::sqrt(expected)) << name;
}

TEST_F(ProgressionTest, ForcedDrawsGoToOneCarAndUnlockItsTutorialPuzzle) {
  StartManagers();
  CharacterObject& pip = Character("Pip");
  gacha->ConfigureForFTU(&pip);
  const auto& infos = gacha->OpenGacha(2);
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].character, &pip);
  EXPECT_EQ(infos[0].unlockType, GachaPieceUnlockType::IncompletePuzzle);
  EXPECT_EQ(infos[1].character, &pip);
  EXPECT_EQ(infos[1].unlockType, GachaPieceUnlockType::UnlockCar);
  // The second piece already sees the first one as held, so the two must differ.
  EXPECT_NE(infos[0].pieceNumber, infos[1].pieceNumber);
  EXPECT_EQ(static_cast<int>(infos[1].appliedPiecesMask), 0b11);
  EXPECT_TRUE(pip.IsUnlocked());
  // The menu has not shown the unlock yet, so the sprite still comes from the tutorial set.
  EXPECT_EQ(infos[1].PieceSprite(), pip.FTUPieceSprites()[static_cast<std::size_t>(infos[1].pieceNumber)]);

  // Forced pieces are always new, and the second piece sees the puzzle the first emptied.
  CharacterObject& rumble = Character("Rumble");
  rumble.SetLevel(2);
  rumble.CurrentPieces().SetValue(0b0111);
  gacha->ConfigureForFTU(&rumble);
  // OpenGacha reuses its list, so infos above now refers to these new pieces and must not be read
  // for Pip any more.
  const auto& next = gacha->OpenGacha(2);
  EXPECT_EQ(next[0].unlockType, GachaPieceUnlockType::LevelUpCar);
  // Rumble holds pieces 0 to 2, so the forced new piece can only be 3. It raises the level to 3
  // and empties the puzzle for the second piece.
  EXPECT_EQ(next[0].pieceNumber, 3);
  EXPECT_EQ(next[1].unlockType, GachaPieceUnlockType::IncompletePuzzle);
  EXPECT_EQ(static_cast<int>(next[1].previousPiecesMask), 0);
  EXPECT_EQ(rumble.Level().Value(), 3);
  // Forcing does not end with a draw; it has to be switched off.
  gacha->ConfigureForNormal();
  EXPECT_EQ(gacha->ForcedCharacter(), nullptr);
}

TEST(GachaSettingsFile, ShippedValuesLoadAndBadValuesKeepTheDefaults) {
  {
    testsupport::LogCapture log;
    const GachaSettings shipped = GachaSettings::Load(testsupport::AssetsDir() + "/Gacha/GachaSettings.json");
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_GT(shipped.highestPriorityChance, 0.0f);
  }
  struct Case {
    std::string text;
    std::string fault;
  };
  // Valid weights, so that the cases using them fail only over the number they change.
  const std::string weights = "\"weights\": {\"Low Level\": 1, \"Completion\": 1, \"Count\": 1, \"Active\": 1, "
                              "\"Passive\": 1, \"First 4\": 1}";
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {"{" + weights + ", \"highestPriorityChance\": 2, \"linearPoint\": 1.5, \"duplicateRerollDecrement\": 1}",
       "\"linearPoint\" must lie in [0, 1]"},
      {"{" + weights + ", \"highestPriorityChance\": 0, \"linearPoint\": 0.5, \"duplicateRerollDecrement\": 1}",
       "must be above 0"},
      {"{" + weights + ", \"highestPriorityChance\": 2, \"linearPoint\": 0.5, \"duplicateRerollDecrement\": -1}",
       "must not be negative"},
      {"{\"weights\": {\"Low Level\": -1}, \"highestPriorityChance\": 2, \"linearPoint\": 0.5, "
       "\"duplicateRerollDecrement\": 1}",
       "weight \"Low Level\" is negative"},
  };
  for (const Case& c : cases) {
    testsupport::LogCapture log;
    // Starts with the defaults, which a failed Parse must leave in a usable state.
    GachaSettings settings;
    const GachaSettings defaults;
    EXPECT_FALSE(GachaSettings::Parse(c.text, "Gacha/Bad.json", settings));
    EXPECT_TRUE(log.Contains(c.fault)) << c.fault;
    EXPECT_TRUE(log.Contains("Gacha/Bad.json"));
    EXPECT_EQ(settings.weights[0], defaults.weights[0]);
    // The ranges hold after every bad text, so no rejected number, such as the linear point 1.5,
    // may reach the settings.
    EXPECT_LE(settings.linearPoint, 1.0f);
    EXPECT_GT(settings.highestPriorityChance, 0.0f);
    EXPECT_GE(settings.duplicateRerollDecrement, 0.0f);
  }
}

TEST_F(ProgressionTest, AnEmptyCollectionHandsOutNothing) {
  testsupport::TempDir empty;
  CharacterManager::UseCharacterFolder(empty.Path());
  // Created before the managers start, so that it is in place for both the startup and the draw.
  testsupport::LogCapture log;
  StartManagers();
  EXPECT_TRUE(characters->Characters().empty());
  // The draw returns an empty list and logs the reason, so callers must not assume they get two
  // entries.
  EXPECT_TRUE(gacha->OpenGacha(2).empty());
  EXPECT_TRUE(log.Contains("no character to draw"));
}
