#pragma once
// Connects the run and the collection to the game's analytics: a crash sends
// "round_end", every level-up of a character "character_unlocked", and runs are timed
// as the session's levels.

/// Subscribes to the current scene's session, player car and characters (once each).
void ConnectAnalyticsEvents();
