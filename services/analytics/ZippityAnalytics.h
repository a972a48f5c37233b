#pragma once
// ZippityAnalytics: the game's own analytics events, built with the player's session
// facts ("player_age_days", "session_number") read when the event is built.
#include <string_view>

class ZippityAnalytics {
 public:
  /// "round_end": why the run ended (the tag of what hit the car, "Enemy" or "Clouds"),
  /// the row reached, the final score and the segment at that row.
  static void RoundEnd(std::string_view reason, float distance, int score, std::string_view levelChunkName);
  /// "character_unlocked": every level-up of a character, the first unlock included.
  static void CharacterUnlocked(std::string_view characterName, int characterLevel);
  /// A completed tutorial step: the hub's standard tutorial step with "step_name".
  static void TutorialStep(std::string_view tutorialId, std::string_view stepName, int stepIndex);
  /// The whole report for the `stepIndex`-th (1-based) of `stepCount` completed steps:
  /// tutorial start before the first, the step, tutorial complete after the last.
  static void TutorialStepCompleted(std::string_view tutorialId, std::string_view stepName, int stepIndex,
                                    int stepCount);
};
