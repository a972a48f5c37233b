/*
 * Keeps the rows of recent segments in a fixed ring buffer and can draw them as a debug overlay.
 * AddSegment first prunes entries well behind the car, then appends behind the newest one; lookups
 * walk from the oldest. `first` and `count` mark the live part of the ring, and Entry maps an
 * index onto it. Segments must be added in ascending row order, since pruning stops at the first
 * entry that is still near.
 */
#include "world/scenery/SegmentTracker.h"

#include "engine/core/Input.h"
#include "world/Game.h"

void SegmentTracker::Awake() {
  // The on-screen labels are a debug aid and come with the debug overlay; the history
  // itself is kept in every build, since a run's end is reported with it.
  if (Game* game = Game::Instance(); game && !subscribed) {
    game->OnGameReset.AddListener(this, &SegmentTracker::OnGameReset);
    subscribed = true;
  }
  if (!Game::DebugMode()) SetEnabled(false);
}

void SegmentTracker::OnEnable() {
  // A `drawer` of 0 means none is registered, so a repeated call adds no second one. The lambda
  // holds `this`, which is why OnDestroy also removes it.
  if (drawer == 0) drawer = engine::DebugOverlay::AddDrawer([this](engine::DebugDraw& draw) { DrawOverlay(draw); });
}

void SegmentTracker::OnDisable() {
  if (drawer != 0) engine::DebugOverlay::RemoveDrawer(drawer);
  drawer = 0;
}

void SegmentTracker::DrawOverlay(engine::DebugDraw& draw) {
  const Game* game = Game::Instance();
  if (!Game::DebugMode() || !game || !game->IsInGame()) return;
  const engine::Vector2 screen = engine::Input::ScreenSize();
  if (screen.y <= 0.0f) return;
  const float s = screen.y / 960.0f;
  // On a 1920 x 1080 screen s is 1.125 and the width about 1707 units, so cx is about 778 and the
  // 150-unit box sits centred.
  const float cx = (screen.x / s) * 0.5f - 75.0f;
  const engine::Color marker(0.0f, 0.0f, 0.0f, 0.4f);
  draw.FilledRect(engine::Vector2(cx - 20.0f, 79.0f) * s, engine::Vector2(cx + 170.0f, 81.0f) * s, marker);
  const float pz = static_cast<float>(PlayerPosition());
  for (int i = 0; i < count; ++i) {
    const SegmentEntry& entry = Entry(i);
    // Row r lands at y = pz + 80 - r. With the car at row 110, a segment with start 100 and end
    // 132 spans y 58 to 90, and the marker is centred on 80.
    const float top = pz + 80.0f - static_cast<float>(entry.end);
    const engine::Vector2 min = engine::Vector2(cx, top) * s;
    const engine::Vector2 max = engine::Vector2(cx + 150.0f, top + static_cast<float>(entry.Height())) * s;
    draw.FilledRect(min, max, engine::Color(0.1f, 0.1f, 0.15f, 0.55f));
    draw.Line(min, engine::Vector2(max.x, min.y), engine::Color(1.0f, 1.0f, 1.0f, 0.6f));
    draw.Text(min + engine::Vector2(6.0f, 4.0f) * s, entry.name);
  }
}

void SegmentTracker::OnDestroy() {
  OnDisable();
  if (Game* game = Game::Instance(); game && subscribed)
    game->OnGameReset.RemoveListener(this, &SegmentTracker::OnGameReset);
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
  // With the car at row 100 the cutoff is 62: an entry with end 62 goes, one with end 63 stays.
  const int cutoff = PlayerPosition() - removePastSegmentsCutoff;
  while (count > 0 && cutoff >= Entry(0).end) DropOldest();
}

void SegmentTracker::AddSegment(int start, int end, std::string_view name) {
  RemovePastSegments();
  // Far more than the shown rows ever hold; if segments were ever that short, the
  // oldest (furthest behind) entry makes room.
  if (count == Capacity) DropOldest();
  // The slot wraps round: first 60 and count 10 give slot 6.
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
