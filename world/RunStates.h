#pragma once
// RunStates: where the current run stands and its score. A run is set up in the menu
// state, started when the doors close, playing from the first accepted move, and stops
// at a crash or when the world is cleared; the score counts from 0 at every clear.
// The session raises the events of each step; this holds only the state.
#include "foundation/Observable.h"

class RunStates {
 public:
  bool IsPlaying() const { return isPlaying; }
  bool IsStarted() const { return isStarted; }
  Observable<int>& Score() { return score; }

  /// The doors closed on a new run: started, waiting for the first move.
  void Start() { isStarted = true; }
  /// The car first accepted a direction: playing. False when it already was.
  bool BeginPlaying();
  /// A crash or a clear: neither started nor playing.
  void Stop();
  /// Adds points to the score (observers are told when it changes).
  void ScorePoints(int points) { score.SetValue(score.Value() + points); }
  /// Back to 0 for the next run.
  void ResetScore() { score.SetValue(0); }

 private:
  bool isPlaying = false;
  bool isStarted = false;
  Observable<int> score{0};
};
