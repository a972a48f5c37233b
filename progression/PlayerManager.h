#pragma once
// PlayerManager: the player's coin balance, level and best score, kept across runs.
// Every coin earned or spent passes through it; each value is saved the moment it
// changes, so there is no save step.
#include <memory>

#include "engine/core/Handle.h"
#include "foundation/Observable.h"
#include "foundation/Singleton.h"

class Game;

class PlayerManager : public Singleton<PlayerManager> {
 public:
  /// Coins one gacha draw costs.
  static constexpr int GachaCoinRequirement = 100;
  /// Coins credited for a duplicate puzzle piece.
  static constexpr int GachaDuplicateRefund = 25;

  PlayerManager();
  ~PlayerManager() override;

  /// The player level ("Player_Level", default 1); nothing changes it yet.
  Observable<int>& PlayerLevel() const { return *playerLevel; }
  /// The coin balance ("Player_Coins", default 0).
  Observable<int>& PlayerCoins() const { return *playerCoins; }
  /// The best score of any finished run ("Player_HighScore", default 0).
  Observable<int>& HighScore() const { return *highScore; }
  /// The coin doubler is in effect for every player.
  bool HasDoubler() const { return true; }

  /// Credits |amount| coins: a negative amount is credited too, never debited. The
  /// balance stops at the largest 32-bit value rather than wrapping.
  void AddCoins(int amount);
  /// Takes |amount| coins when the balance holds them and returns true; otherwise
  /// changes nothing and returns false.
  bool SpendCoins(int amount);
  /// Pays for one gacha draw; false with fewer than GachaCoinRequirement coins.
  bool PurchaseGacha() { return SpendCoins(GachaCoinRequirement); }
  /// At the end of a run: records `score` as the best score when it beats it.
  void RecordRunScore(int score);
  /// The end-of-run handler: records the session's final score.
  void OnGameEnd();

 protected:
  void Initialize() override;
  void Deinitialize() override;
  /// Subscribes to the session when it was not there yet at Initialize.
  void Start() override;

 private:
  void SubscribeSession();

  std::unique_ptr<Observable<int>> playerLevel;
  std::unique_ptr<Observable<int>> playerCoins;
  std::unique_ptr<Observable<int>> highScore;
  engine::Handle<Game> session;  // the session whose end this manager hears
};
