#pragma once
// SessionLink: every call the progression classes make into the game session (the run's
// score, its state, the player's car and the power pellet), in one place. With no
// session in the scene (tests, the balancing tool) each call is a safe no-op and the
// subscriptions report false, so a manager made before the session can try again.
class PlayerManager;
class CharacterManager;
class Poolable;

struct SessionLink {
  /// The run's score, or 0 with no session.
  static int Score();
  /// Is a run being played.
  static bool IsPlaying();
  /// Adds points to the run through the session's scoring.
  static void ScorePoints(int points);
  /// Is the game's debug mode on.
  static bool DebugMode();
  /// Swaps the player's car for the selected character's.
  static void SwitchCharacter();
  /// The power pellet the run places for the selected character (null keeps the current one).
  static void SetPowerPelletTemplate(Poolable* pellet);
  /// The session's end-of-run event calls PlayerManager::OnGameEnd; false with no session.
  static bool SubscribeGameEnd(PlayerManager& player);
  static void UnsubscribeGameEnd(PlayerManager& player);
  /// The session's player-death event calls CharacterManager::OnPlayerDie; false with no session.
  static bool SubscribePlayerDie(CharacterManager& characters);
  static void UnsubscribePlayerDie(CharacterManager& characters);
};
