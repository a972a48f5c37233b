// Characters: loading and display order, selection, level-ups and their masks, the
// tutorial puzzle, the end-of-run score bonus and browsing.
#include <algorithm>
#include <fstream>
#include <vector>

#include "play/powerups/BeepBeep.h"
#include "play/powerups/Magnet.h"
#include "world/boosts/Boost.h"
#include "world/boosts/BoostLibrary.h"
#include "progression/CharacterLibrary.h"
#include "tests/progression/ProgressionFixture.h"

namespace {

// Runs the character collection from asset files to play: display order, selection, puzzle
// progress, the score bonus, browsing and the lookup of the power-up object. The fixture tests
// call StartManagers first and then work on the shared characters manager, so a preference that
// should affect startup has to be written before that call. Puzzle progress is a bit mask on each
// car, and filling it raises the level. The asset tests need no managers: they parse JSON against
// the shared boost library and read the errors from a LogCapture.
std::vector<std::string> Names(const std::vector<CharacterObject*>& list) {
  std::vector<std::string> names;
  for (const CharacterObject* c : list) names.push_back(c->Name());
  return names;
}

}  // namespace

TEST_F(ProgressionTest, FreshInstallOrdersTheCollectionAndSelectsTheDefaultCar) {
  StartManagers();
  // Bonus first, default next, the tutorial puzzle counts 2, then size and id.
  EXPECT_EQ(Names(characters->Characters()),
            (std::vector<std::string>{"Comet", "Zippy", "Pip", "Dottie", "Rumble", "Biscuit", "Bumble", "Tango",
                                      "Sprocket", "Juniper", "Blizzard", "Nova", "Duke", "Marigold", "Magpie"}));
  for (CharacterObject* c : characters->Characters()) {
    // The default car and the bonus car start at level 1, which is what unlocked means here; the
    // others start at 0.
    const bool ownedFromStart = c->IsDefaultCharacter() || c->IsBonusCharacter();
    EXPECT_EQ(c->Level().Value(), ownedFromStart ? 1 : 0) << c->Name();
    EXPECT_EQ(c->CurrentPieces().Value(), 0) << c->Name();
  }
  EXPECT_EQ(characters->LastPlayedCharacterID().Value(), 1);
  ASSERT_NE(characters->SelectedCharacter(), nullptr);
  EXPECT_EQ(characters->SelectedCharacter()->ID(), 1);
  // The default car, Zippy, stands second in the order above, behind the bonus car Comet.
  EXPECT_EQ(characters->SelectedIndex(), 1);
}

TEST_F(ProgressionTest, UnknownLastPlayedIdSelectsTheFirstUnlockedCar) {
  // Written before StartManagers so that the managers find it as saved data when they start.
  Brindlewick::BWPlayerPrefs::SetInt("Player_LastPlayedCharacterID", 999);
  StartManagers();
  // The fallback is the first unlocked car in display order, Comet at index 0, and not the default
  // car Zippy at index 1.
  EXPECT_EQ(characters->SelectedIndex(), 0);
  EXPECT_EQ(characters->SelectedCharacter()->Name(), "Comet");
}

TEST_F(ProgressionTest, CompletingAPuzzleLevelsUpAndResetsOrFillsTheMask) {
  StartManagers();
  std::vector<std::pair<std::string, int>> reports;
  Character("Bumble").OnLevelUp.AddListener(
      &reports, [&](const std::string& name, int level) { reports.emplace_back(name, level); });
  struct Case {
    int levelBefore;
    int levelAfter;
    int maskAfter;
  };
  // Bumble has a 9-piece puzzle: the full mask is 0x1FF.
  for (const Case& c : {Case{0, 1, 0}, Case{3, 4, 0}, Case{6, 7, 0x1FF}}) {
    CharacterObject& bumble = Character("Bumble");
    bumble.SetLevel(c.levelBefore);
    bumble.CurrentPieces().SetValue(0);
    // Cleared after the level and mask are set up, so that only reports caused by the pieces below
    // are counted.
    reports.clear();
    // Sets bits 0 to 8. The ninth piece completes 0x1FF and raises the level: from 3 to 4 the mask
    // starts again at 0, but from 6 to 7 it stays full because no further puzzle follows.
    for (int piece = 0; piece < 9; ++piece) bumble.SetPiece(piece);
    EXPECT_EQ(bumble.Level().Value(), c.levelAfter) << "from level " << c.levelBefore;
    EXPECT_EQ(bumble.CurrentPieces().Value(), c.maskAfter) << "from level " << c.levelBefore;
    // Nine pieces give one report, so the event fires on completion and not on each piece. The
    // check also guards the index below.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(std::string("Bumble"), c.levelAfter));
  }
  // At the top level nothing moves any more.
  CharacterObject& bumble = Character("Bumble");
  // The loop left Bumble at level 7. Neither a direct level-up nor another piece may change the
  // level or add to the one report of the last case.
  bumble.LevelUp();
  bumble.SetPiece(3);
  EXPECT_EQ(bumble.Level().Value(), 7);
  EXPECT_TRUE(bumble.IsCompleted());
  EXPECT_EQ(bumble.CurrentPieceCount(), 9);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ProgressionTest, TutorialPuzzleStaysInUseUntilTheUnlockIsShown) {
  StartManagers();
  CharacterObject& pip = Character("Pip");
  EXPECT_TRUE(pip.UseFTUPieces());
  EXPECT_EQ(pip.PiecesRequired(), 2);
  EXPECT_EQ(pip.PieceSprites(), pip.FTUPieceSprites());
  // Pieces may arrive in any order: piece 1 alone leaves the car locked, and piece 0 then
  // completes the pair.
  pip.SetPiece(1);
  EXPECT_FALSE(pip.IsUnlocked());
  pip.SetPiece(0);
  EXPECT_EQ(pip.Level().Value(), 1);
  EXPECT_EQ(pip.CurrentPieces().Value(), 0);
  EXPECT_EQ(pip.PiecesRequired(), 2);  // the menu has not shown the unlock yet
  // This call, and not the level-up itself, ends the tutorial puzzle: the car then asks for its
  // normal 4 pieces and uses their sprites. Until then the unlock can still be drawn with the two
  // tutorial pieces.
  pip.LevelChanged();
  EXPECT_EQ(pip.PiecesRequired(), 4);
  EXPECT_EQ(pip.PieceSprites(), pip.NormalPieceSprites());
}

TEST_F(ProgressionTest, ScoreBonusFollowsThePassiveScoreBoostAndLevel) {
  StartManagers();
  Boost score;
  score.SetType(BoostType::Score);
  score.SetBaseMultiplier(0.1f);
  score.SetMultiplierIncrement(0.05f);
  Boost coins;
  coins.SetType(BoostType::NumberCoins);
  coins.SetBaseMultiplier(0.5f);
  Boost quarter;
  quarter.SetType(BoostType::Score);
  quarter.SetBaseMultiplier(0.25f);
  struct Case {
    const Boost* passive;
    int level;
    int score;
    int bonus;
  };
  // Zippy's booster as shipped: 5 % at level 1, 2.5 % more a level.
  const Boost* zippy = BoostLibrary::Shared().Find("ScoreBooster");
  ASSERT_NE(zippy, nullptr);
  // The bonus is the score times the boost's value at the car's level, rounded. At level 3 the
  // first boost is worth 0.1 + 2 * 0.05 = 0.2, so 1000 gives 200. Scores of zero or below give 0,
  // and so does a passive boost of another type. For Zippy's booster, 60 at level 2 is 7.5 %, or
  // 4.5, which rounds to 4.
  const Case cases[] = {
      {&score, 3, 1000, 200},
      {&score, 3, 0, 0},
      {&score, 1, -50, 0},
      {&coins, 3, 1000, 0},
      {&quarter, 1, 2, 0},  // 0.5 rounds to even
      {&quarter, 1, 6, 2},  // 1.5 rounds to even
      // Halves of the decimal value to even, though 0.05f is a little more than 0.05.
      {zippy, 1, 10, 0},
      {zippy, 1, 50, 2},
      {zippy, 1, 30, 2},
      {zippy, 2, 60, 4},
      {zippy, 3, 25, 2},
      {zippy, 1, 1107, 55},
  };
  // ScoreBonus works from the selected car, so the cases change that one car's boost and level.
  CharacterObject& selected = *characters->SelectedCharacter();
  for (const Case& c : cases) {
    selected.SetPassiveBoost(c.passive);
    selected.SetLevel(c.level);
    EXPECT_EQ(characters->ScoreBonus(c.score), c.bonus) << "score " << c.score << " level " << c.level;
  }
}

TEST_F(ProgressionTest, BrowsingMovesAndReappliesTheSelectionAtTheEnds) {
  StartManagers();
  int menuCalls = 0;
  characters->OnCarChanged.AddListener(&menuCalls, [&](CharacterObject&) { ++menuCalls; });
  const int last = static_cast<int>(characters->Characters().size()) - 1;

  // The direction is reversed: -1 goes to the next higher index and +1 to the lower one.
  EXPECT_EQ(characters->ChangeCharacter(-1), 2);  // from Zippy to the next car
  EXPECT_EQ(characters->SelectedCharacter()->Name(), "Pip");
  EXPECT_EQ(characters->ChangeCharacter(1), 1);
  EXPECT_EQ(characters->ChangeCharacter(1), 0);
  // At an end the index stays put, but the selection is applied again and the menu is still told.
  EXPECT_EQ(characters->ChangeCharacter(1), 0);  // first car: no move
  characters->SetSelectedIndex(last);
  EXPECT_EQ(characters->ChangeCharacter(-1), last);
  EXPECT_EQ(characters->SelectedCharacter(), characters->Characters().back());
  // One call for each of the five ChangeCharacter calls, including the two that could not move;
  // SetSelectedIndex adds none.
  EXPECT_EQ(menuCalls, 5);

  // Stores the car selected at this moment, here the last in the list, as the one played last.
  characters->Played();
  EXPECT_EQ(characters->LastPlayedCharacterID().Value(), characters->Characters().back()->ID());
}

// The selected car's power-up is found by the kind its boost fires, not by object names.
TEST_F(ProgressionTest, ActiveBoostPowerupIsTheLastOfTheKindItsBoostFires) {
  StartManagers();
  engine::SceneObject& parent = engine::SceneObject::Create("Powerups");
  engine::SceneObject::Create("BeepBeep", &parent).AddComponent<Magnet>();  // a misleading name
  engine::SceneObject& horn = engine::SceneObject::Create("Horn", &parent);
  horn.AddComponent<BeepBeep>();
  engine::SceneObject& hornAgain = engine::SceneObject::Create("Horn", &parent);
  hornAgain.AddComponent<BeepBeep>();
  // The parent and its children must be in place before the switch, which searches them for the
  // selected car's power-up.
  characters->SetPowerupParent(&parent);
  characters->SwitchSelectedCharacter();  // Zippy fires BeepBeep, the horn
  // Both horns carry the BeepBeep component and the later one wins; the object merely named
  // BeepBeep holds a Magnet and is passed over.
  EXPECT_EQ(characters->ActiveBoostPowerup(), &hornAgain);

  // A kind with no object says so and keeps the one chosen before.
  testsupport::LogCapture log;
  characters->SetActiveBoostPowerup(PowerupKind::SnowDay);
  EXPECT_EQ(characters->ActiveBoostPowerup(), &hornAgain);
  EXPECT_TRUE(log.Contains("No power-up object SnowDay"));
}

TEST(CharacterAssets, BadCharacterFilesAreRejectedWithTheFault) {
  // The shipped boosts let the names Magnet and MoreCoins resolve, so a case fails over a boost
  // only where it means to.
  const BoostLibrary& boosts = BoostLibrary::Shared();
  struct Case {
    std::string json;
    std::string fault;
  };
  const std::string look = "\"look\": {\"body\": \"Van\", \"bodyColor\": \"#112233\", \"roofColor\": \"#FFFFFF\", "
                           "\"trimColor\": \"#000000\", \"eyes\": \"Round\"}";
  // Each text is meant to break one rule. The last argument of CharacterJson adds a key that
  // overrides the valid one, so 5.5e9 replaces the id 5. Converting a double beyond int's range is
  // undefined in C++, which is why the range has to be checked first.
  const Case cases[] = {
      {"[1, 2]", "not a JSON object"},
      {"{\"characterName\": \"A\", \"piecesRequired\": 4, \"activeBoost\": \"Magnet\", \"passiveBoost\": "
       "\"MoreCoins\", " +
           look + "}",
       "missing field \"id\""},
      {CharacterJson(5, 6, "Magnet", "MoreCoins"), "piecesRequired must be 4, 9 or 16"},
      // Rejected before a billion piece names are made.
      {CharacterJson(5, 1000000000, "Magnet", "MoreCoins"), "piecesRequired must be 4, 9 or 16, not 1000000000"},
      // Out of int's range: checked before the conversion (the later key wins).
      {CharacterJson(5, 4, "Magnet", "MoreCoins", "\"id\": 5.5e9"),
       "\"id\" must be a whole number from 0 to 2147483647"},
      {CharacterJson(5, 4, "Magnet", "MoreCoins", "\"id\": 2.5"), "\"id\" must be a whole number"},
      {CharacterJson(5, 4, "Magnet", "MoreCoins", "\"piecesRequired\": -1e300"),
       "\"piecesRequired\" must be a whole number"},
      {CharacterJson(5, 4, "Rocket", "MoreCoins"), "names no loaded boost: \"Rocket\""},
      {CharacterJson(5, 4, "MoreCoins", "MoreCoins"), "\"MoreCoins\" is a passive boost"},
      {CharacterJson(5, 4, "Magnet", "MoreCoins", "\"pieceSprites\": [\"a\"]"), "pieceSprites holds 1 sprites"},
      {CharacterJson(5, 4, "Magnet", "MoreCoins", "\"ftuPieceSprites\": [\"a\", \"b\", \"c\"]"),
       "ftuPieceSprites must hold"},
      {"{\"id\": 5, \"characterName\": \"A\", \"piecesRequired\": 4, \"activeBoost\": \"Magnet\", \"passiveBoost\": "
       "\"MoreCoins\", \"look\": {\"body\": \"Van\", \"bodyColor\": \"red\", \"roofColor\": \"#FFFFFF\", "
       "\"trimColor\": \"#000000\", \"eyes\": \"Round\"}}",
       "look.bodyColor must be \"#RRGGBB\""},
  };
  for (const Case& c : cases) {
    testsupport::LogCapture log;
    EXPECT_EQ(CharacterLibrary::Parse("Broken", c.json, "CharacterObjects/Broken.json", boosts), nullptr) << c.fault;
    // Exactly one error for each file: a fault may not set off follow-up messages, and the index
    // below needs an entry to read.
    ASSERT_EQ(log.Errors().size(), 1u) << c.fault;
    EXPECT_NE(log.Errors()[0].find("CharacterObjects/Broken.json"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(c.fault), std::string::npos) << log.Errors()[0];
  }
}

TEST(CharacterAssets, TheShippedCollectionLoadsCleanly) {
  testsupport::LogCapture log;
  const auto list =
      CharacterLibrary::LoadDirectory(testsupport::AssetsDir() + "/CharacterObjects", BoostLibrary::Shared());
  // The message is only built when the expectation fails, so the first error is read only if there
  // is one.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  // A lower bound, so that cars can be added without touching this test.
  ASSERT_GE(list.size(), 12u);
  // The array is indexed by the piece count itself, and 17 slots reach the largest puzzle of 16.
  int tutorial = 0, sizes[17] = {};
  std::vector<std::string> names, actives, passives;
  for (const auto& c : list) {
    tutorial += c->FTUPieceSprites().empty() ? 0 : 1;
    ++sizes[static_cast<int>(c->NormalPiecesRequired())];
    // Counted before the name is added, so that a car is not compared with itself.
    EXPECT_EQ(std::count(names.begin(), names.end(), c->CharacterName()), 0) << c->CharacterName();
    names.push_back(c->CharacterName());
    actives.push_back(c->ActiveBoost()->Name());
    passives.push_back(c->PassiveBoost()->Name());
  }
  EXPECT_EQ(tutorial, 1);
  EXPECT_GT(sizes[4], 0);
  EXPECT_GT(sizes[9], 0);
  EXPECT_GT(sizes[16], 0);
  // Every active boost needs at least one car that brings it, or players could never use it.
  for (const char* active :
       {"BeepBeep", "DanceParty", "DoubleDots", "Invisibility", "Magnet", "SnowDay", "Spring", "StreetSweeper"})
    EXPECT_GT(std::count(actives.begin(), actives.end(), active), 0) << active;
  // The same holds for the passive boosts.
  for (const char* passive :
       {"ExtraPowerups", "MoreCoins", "PowerupBoost", "ScoreBooster", "SpecialCoins", "SuperDots"})
    EXPECT_GT(std::count(passives.begin(), passives.end(), passive), 0) << passive;
}
