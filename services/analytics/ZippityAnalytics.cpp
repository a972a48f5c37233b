/*
 * Builds the game's events in one shared details object and passes them on to BWAnalytics. An
 * event method takes the scratch object, which comes back empty, sets its own fields and hands
 * over the pointer before it returns. Because the object is shared, a second event must not be
 * started until the first has been handed over.
 */
#include "services/analytics/ZippityAnalytics.h"

#include "engine/platform/AnalyticsDetails.h"
#include "services/analytics/BWAnalytics.h"
#include "services/analytics/BWAnalyticsSession.h"

namespace {

constexpr std::size_t ScratchEntries = 16;
constexpr std::size_t ScratchTextLength = 48;

// One details object reused for every event, with room made ahead for the largest of
// them: building an event allocates nothing, even the first of its kind mid-run.
engine::AnalyticsDetails& Scratch() {
  static engine::AnalyticsDetails details = [] {
    engine::AnalyticsDetails made;
    made.Reserve(ScratchEntries, ScratchTextLength);
    return made;
  }();
  // Keeps one event's fields out of the next: without this, a "character_unlocked" sent after a
  // "round_end" would still carry "score" and "distance".
  details.Clear();
  return details;
}

void AddPlayerFacts(engine::AnalyticsDetails& details) {
  // The session can be null; both facts then go out as 1, so the two keys are present either way.
  Brindlewick::BWAnalyticsSession* session = Brindlewick::BWAnalytics::Session();
  details.Set("player_age_days", session ? session->DaysPlayed() : 1);
  details.Set("session_number", session ? session->SessionCount() : 1);
}

}  // namespace

void ZippityAnalytics::RoundEnd(std::string_view reason, float distance, int score, std::string_view levelChunkName) {
  engine::AnalyticsDetails& d = Scratch();
  d.Set("reason", reason);
  d.Set("distance", distance);
  d.Set("score", score);
  d.Set("level_chunk_name", levelChunkName);
  AddPlayerFacts(d);
  Brindlewick::BWAnalytics::ReportEvent("round_end", &d);
}

void ZippityAnalytics::CharacterUnlocked(std::string_view characterName, int characterLevel) {
  engine::AnalyticsDetails& d = Scratch();
  d.Set("character_name", characterName);
  d.Set("character_level", characterLevel);
  AddPlayerFacts(d);
  Brindlewick::BWAnalytics::ReportEvent("character_unlocked", &d);
}

void ZippityAnalytics::TutorialStep(std::string_view tutorialId, std::string_view stepName, int stepIndex) {
  engine::AnalyticsDetails& d = Scratch();
  d.Set("step_name", stepName);
  Brindlewick::BWAnalytics::TutorialStep(tutorialId, stepIndex, &d);
}

void ZippityAnalytics::TutorialStepCompleted(std::string_view tutorialId, std::string_view stepName, int stepIndex,
                                             int stepCount) {
  // With stepCount 3, index 1 sends the start and the step, index 2 the step alone, index 3 the
  // step and the completion. With a single step, all three go out in that order.
  if (stepIndex == 1) Brindlewick::BWAnalytics::TutorialStart(tutorialId);
  TutorialStep(tutorialId, stepName, stepIndex);
  if (stepIndex == stepCount) Brindlewick::BWAnalytics::TutorialComplete(tutorialId);
}
