#pragma once
// Registers the game's scenes with the running engine.
#include <string>

/// Registers every scene of the game (the splash scene and "Main").
void RegisterGameScenes();
/// The scene the game starts in.
std::string FirstSceneName();
