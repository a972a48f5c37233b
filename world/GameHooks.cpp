/*
 * Holds the single shared hook set, created on first use.
 */
#include "world/GameHooks.h"

GameHooks& GameHooks::Get() {
  static GameHooks hooks;
  return hooks;
}

void GameHooks::Reset() { Get() = GameHooks(); }
