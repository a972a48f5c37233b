#pragma once
// SaveProblemNotice: tells the player, once a launch, when the saved progress cannot be
// written this time (the save file is read-only, the disk is full...). The game then
// plays on the values it could read; the next launch tries the file again.

/// Shows the message box with the "cannot be saved" text when saving is off this run,
/// the first time it is called in a launch; later calls do nothing.
void ShowSaveProblemOnce();
/// Forgets that the notice was shown (tests, a new launch in the same process).
void ResetSaveProblemNotice();
