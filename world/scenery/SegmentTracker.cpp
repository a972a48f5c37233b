#include "world/scenery/SegmentTracker.h"

#include "world/Game.h"

void SegmentTracker::Awake() {
  // The on-screen labels are a debug aid and come with the debug overlay; the history
  // itself is kept in every build, since a run's end is reported with it.
  if (Game* game = Game::Instance(); game && !subscribed) {
    game->OnGameReset.AddListener(this, &SegmentTracker::OnGameReset);
    subscribed = true;
  }
}

void SegmentTracker::OnDestroy() {
  if (Game* game = Game::Instance(); game && subscribed) game->OnGameReset.RemoveListener(this, &SegmentTracker::OnGameReset);
  subscribed = false;
}

int SegmentTracker::PlayerPosition() const {
  const Game* game = Game::Instance();
  return game ? game->PlayerPoint().z : 0;
}

void SegmentTracker::DropOldest() {
  segments[static_cast<std::size_t>(first)] = SegmentEntry{};
  first = (first + 1) % Capacity;
  --count;
}

void SegmentTracker::RemovePastSegments() {
  const int cutoff = PlayerPosition() - removePastSegmentsCutoff;
  while (count > 0 && cutoff >= Entry(0).end) DropOldest();
}

void SegmentTracker::AddSegment(int start, int end, std::string_view name) {
  RemovePastSegments();
  // Far more than the shown rows ever hold; if segments were ever that short, the
  // oldest (furthest behind) entry makes room.
  if (count == Capacity) DropOldest();
  segments[static_cast<std::size_t>((first + count) % Capacity)] = SegmentEntry{start, end, name};
  ++count;
}

void SegmentTracker::OnGameReset() {
  while (count > 0) DropOldest();
  first = 0;
}

std::string_view SegmentTracker::GetSegmentAtPosition(int position) const {
  for (int i = 0; i < count; ++i) {
    const SegmentEntry& entry = Entry(i);
    if (entry.start <= position && position < entry.end) return entry.name;
  }
  return {};
}
