/*
 * Guards the change into play, so repeated moves count as one beginning.
 */
#include "world/RunStates.h"

bool RunStates::BeginPlaying() {
  if (isPlaying) return false;
  isPlaying = true;
  return true;
}

void RunStates::Stop() {
  isPlaying = false;
  isStarted = false;
}
