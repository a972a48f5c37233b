// A paid draw is whole on disk: a game killed at any moment restarts with the coins,
// pieces, levels and reroll counter of a whole number of draws, even when the saved game
// is flushed after every single change in the middle of a draw.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Report.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/progression/ProgressionFixture.h"

namespace {

constexpr int Draws = 20;
constexpr std::uint64_t Seed = 4242;

// Everything a draw changes, as saved.
using Saved = std::map<std::string, float>;

std::vector<std::string> DrawKeys(const std::vector<CharacterObject*>& characters) {
  std::vector<std::string> keys = {"Player_Coins", "Gacha_DuplicateRerollCount"};
  for (const CharacterObject* c : characters) {
    keys.push_back("Character_" + c->Name() + "_CurrentPieces");
    keys.push_back("Character_" + c->Name() + "_CurrentLevel");
  }
  return keys;
}

Saved Read(const engine::PreferenceStore& store, const std::vector<std::string>& keys) {
  Saved saved;
  for (const std::string& key : keys) saved[key] = store.HasKey(key) ? store.GetFloat(key) : -1.0f;
  return saved;
}

std::string Describe(const Saved& saved) {
  std::string text;
  for (const auto& [key, value] : saved) text += key + "=" + std::to_string(value) + " ";
  return text;
}

}  // namespace

class GachaKillTest : public ProgressionTest {
 protected:
  /// A fresh profile given enough coins for every draw, its state on disk.
  void StartWithCoins() {
    engine::Random::InitState(Seed);
    StartManagers();
    player->AddCoins(Draws * PlayerManager::GachaCoinRequirement);
    Flush();
  }
  static void Flush() {
    engine::PreferenceStore::Shared().CommitFrame();
    engine::PreferenceStore::Shared().WaitForWrites();
  }
};

TEST_F(GachaKillTest, AKilledGameRestartsOnAWholeNumberOfDraws) {
  // The reference: the same draws, uninterrupted, and what is saved after each.
  StartWithCoins();
  const std::vector<std::string> keys = DrawKeys(characters->Characters());
  std::vector<Saved> afterDraws = {Read(engine::PreferenceStore::Shared(), keys)};
  for (int i = 0; i < Draws; ++i) {
    ASSERT_NE(gacha->PurchaseAndOpenGacha(2), nullptr);
    afterDraws.push_back(Read(engine::PreferenceStore::Shared(), keys));
  }
  world.reset();
  Brindlewick::BWPlayerPrefs::Shutdown();

  std::mt19937 random(777);
  std::set<int> drawsSeen;
  for (int round = 0; round < 16; ++round) {
    testsupport::TempDir roundDir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      engine::Application::UseDataDirectory(roundDir.Path());
      StartWithCoins();
      // The harshest saving there is: every change of a drawn value is committed at once.
      static const char token = 0;
      const auto flushNow = [] {
        Flush();
        ::usleep(200);  // spreads the draws out so that kills land inside them
      };
      player->PlayerCoins().AddObserver(&token, flushNow);
      gacha->DuplicateRerollCount().AddObserver(&token, flushNow);
      for (CharacterObject* c : characters->Characters()) {
        c->CurrentPieces().AddObserver(&token, flushNow);
        c->Level().AddObserver(&token, flushNow);
      }
      const char ready = 'R';
      if (::write(fds[1], &ready, 1) != 1) ::_exit(3);
      for (int i = 0; i < Draws; ++i) {
        if (!gacha->PurchaseAndOpenGacha(2)) ::_exit(4);
        Flush();  // the frame's end
      }
      const char done = 'D';
      if (::write(fds[1], &done, 1) != 1) ::_exit(5);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    char signal = 0;
    ASSERT_EQ(::read(fds[0], &signal, 1), 1) << "the child did not start, round " << round;
    // The last round waits for every draw, which also shows the child draws as the reference does.
    if (round == 15) {
      ASSERT_EQ(::read(fds[0], &signal, 1), 1);
    } else {
      ::usleep(random() % 60000);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself (status " << status << ") in round " << round;

    engine::PreferenceStore restarted(roundDir.File("prefs.db"));
    ASSERT_TRUE(restarted.IsPersistent());
    const Saved saved = Read(restarted, keys);
    int whole = -1;
    for (int k = 0; k <= Draws && whole < 0; ++k)
      if (afterDraws[static_cast<std::size_t>(k)] == saved) whole = k;
    ASSERT_GE(whole, 0) << "round " << round << " restarted on part of a draw: " << Describe(saved);
    if (round == 15) {
      EXPECT_EQ(whole, Draws);
    }
    drawsSeen.insert(whole);
  }
  // The kills landed at many points of the sequence, not all before or after it.
  EXPECT_GE(drawsSeen.size(), 4u);
}

// A paid draw pays first and is counted in the run report; one that cannot hand out
// anything takes no coins.
TEST_F(ProgressionTest, APaidDrawIsCountedAndOneWithNothingToDrawTakesNoCoins) {
  engine::Report::Clear();
  StartManagers();
  for (CharacterObject* c : characters->Characters()) {
    c->SetLevel(CharacterObject::MaxLevel);
    c->CurrentPieces().SetValue(static_cast<int>(c->CompletePiecesMask()));
  }
  gacha->UpdateCharacters();
  player->PlayerCoins().SetValue(150);
  ASSERT_NE(gacha->PurchaseAndOpenGacha(2), nullptr);
  EXPECT_EQ(player->PlayerCoins().Value(), 100) << "paid 100, two refunds of 25";
  EXPECT_NE(gacha->PurchaseAndOpenGacha(2), nullptr);
  EXPECT_EQ(gacha->PurchaseAndOpenGacha(2), nullptr) << "50 coins do not pay for a draw";
  EXPECT_EQ(player->PlayerCoins().Value(), 50);
  EXPECT_EQ(engine::Report::GetInt("gacha.draws"), 2);
  EXPECT_EQ(engine::Report::GetInt("gacha.duplicates"), 4);
  EXPECT_EQ(engine::Report::GetInt("rewards.coins.duplicates"), 100);
  EXPECT_EQ(engine::Report::GetInt("gacha.unlocks") + engine::Report::GetInt("gacha.levelUps"), 0);

  // A character folder with nothing drawable: the purse stays full.
  testsupport::TempDir empty;
  CharacterManager::UseCharacterFolder(empty.Path());
  Relaunch();
  player->PlayerCoins().SetValue(500);
  ASSERT_TRUE(gacha->Characters().empty());
  EXPECT_EQ(gacha->PurchaseAndOpenGacha(2), nullptr);
  EXPECT_EQ(player->PlayerCoins().Value(), 500);
}
