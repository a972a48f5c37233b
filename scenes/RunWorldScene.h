#pragma once
// The run world of the "Main" scene: the session object with its props, segment tracker
// and cloud wall, the player's car, and the pooled templates they spawn from.
class Game;

/// Assembles the run world in the active scene and returns its session.
Game& BuildRunWorld();
