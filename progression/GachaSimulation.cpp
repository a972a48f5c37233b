/*
 * Plays a number of gacha draws against a throwaway profile and reports the outcome as JSON. The
 * data directory is chosen and the generator seeded before the engine and its managers exist. Each
 * draw then tops up the coins, pays, opens two pieces and updates the counters. The engine ends
 * before the preference store is shut down and the directory deleted, and the summary is written
 * last.
 */
#include "progression/GachaSimulation.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "foundation/BWPlayerPrefs.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/GachaManager.h"
#include "progression/PlayerManager.h"

namespace {

// An empty list passes, so with no characters both milestones would be set at draw 1.
bool Every(const std::vector<CharacterObject*>& list, bool (CharacterObject::*test)() const) {
  for (const CharacterObject* c : list)
    if (!(c->*test)()) return false;
  return true;
}

}  // namespace

int RunGachaSimulation(int draws, std::uint64_t seed, std::ostream& out, std::ostream& err,
                       GachaSimulationResult* resultOut) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zippity-gacha-XXXXXX").string();
  // mkdtemp replaces the trailing X characters in place, so `pattern` holds the real directory
  // name afterwards.
  if (!mkdtemp(pattern.data())) {
    err << "zippity: cannot make a temporary directory for the simulated profile\n";
    return 1;
  }
  const std::string dataDir = pattern;
  // This has to come before the managers are created, since they read their saved values from the
  // store as they initialize.
  if (!engine::Application::UseDataDirectory(dataDir)) {
    err << "zippity: cannot use " << dataDir << " as the simulated profile\n";
    return 1;
  }
  engine::Random::InitState(seed);

  GachaSimulationResult result;
  result.draws = draws;
  nlohmann::json unlocks = nlohmann::json::array();
  nlohmann::json levels = nlohmann::json::object();
  {
    // The enclosing block limits the engine's lifetime; anything the summary needs is copied into
    // variables declared outside it.
    engine::Engine engine;
    engine.Time().fixedStep = true;
    engine::SceneObject& managers = engine::SceneObject::Create("Managers");
    PlayerManager& player = managers.AddComponent<PlayerManager>();
    CharacterManager& characters = managers.AddComponent<CharacterManager>();
    GachaManager& gacha = managers.AddComponent<GachaManager>();
    engine.StepFrames(1);  // the gacha registers its criteria when it starts

    const auto& all = characters.Characters();
    for (int draw = 1; draw <= draws; ++draw) {
      const int coins = player.PlayerCoins().Value();
      // Only the shortfall is credited: a balance of 30 gains 70, is paid down to 0, and adds 70
      // to `coinsCredited`. With 100 or more nothing is added, so the purchase below can be paid
      // either way.
      if (coins < PlayerManager::GachaCoinRequirement) {
        result.coinsCredited += PlayerManager::GachaCoinRequirement - coins;
        player.AddCoins(PlayerManager::GachaCoinRequirement - coins);
      }
      player.PurchaseGacha();
      for (const GachaPieceUnlockInfo& info : gacha.OpenGacha(2)) {
        if (info.IsDuplicate()) {
          ++result.duplicates;
          // The milestone is set after the whole draw, so a duplicate in the very draw that
          // completes the last character still counts as before it.
          if (result.allMaxLevelDraw < 0) ++result.duplicatesBeforeAllMaxLevel;
          result.coinsRefunded += info.afterCoins - info.beforeCoins;
        }
        if (info.unlockType == GachaPieceUnlockType::UnlockCar) {
          if (result.firstUnlockDraw < 0) result.firstUnlockDraw = draw;
          unlocks.push_back({{"character", info.character->Name()}, {"draw", draw}});
          // The menu shows the unlock before the next draw, moving the character on to
          // its normal puzzle.
          info.character->LevelChanged();
        }
      }
      // The negative start value marks a milestone not reached yet, so the first draw that meets
      // the test is kept. The test runs after both pieces have been handled.
      if (result.allUnlockedDraw < 0 && Every(all, &CharacterObject::IsUnlocked)) result.allUnlockedDraw = draw;
      if (result.allMaxLevelDraw < 0 && Every(all, &CharacterObject::IsMaxLevel)) result.allMaxLevelDraw = draw;
    }
    for (const CharacterObject* c : all) levels[c->Name()] = c->Level().Value();
  }
  // The store is closed before its directory goes away, so the deletion comes after its last use.
  Brindlewick::BWPlayerPrefs::Shutdown();
  std::error_code ec;
  // The error-code form keeps a failed deletion from throwing; the summary is still written.
  std::filesystem::remove_all(dataDir, ec);

  // A milestone that was not reached appears as null in the JSON instead of -1.
  auto drawOrNull = [](int draw) { return draw < 0 ? nlohmann::json(nullptr) : nlohmann::json(draw); };
  nlohmann::json summary = {
      {"draws", draws},
      {"seed", seed},
      {"drawsUntilFirstUnlock", drawOrNull(result.firstUnlockDraw)},
      {"drawsUntilAllUnlocked", drawOrNull(result.allUnlockedDraw)},
      {"drawsUntilAllMaxLevel", drawOrNull(result.allMaxLevelDraw)},
      {"piecesDrawn", 2 * draws},
      {"duplicates", result.duplicates},
      {"duplicatesBeforeAllMaxLevel", result.duplicatesBeforeAllMaxLevel},
      {"coinsRefunded", result.coinsRefunded},
      {"coinsCredited", result.coinsCredited},
      {"unlocks", unlocks},
      {"finalLevels", levels},
  };
  out << summary.dump(2) << "\n";
  if (resultOut) *resultOut = result;
  return 0;
}
