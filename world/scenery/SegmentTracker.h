#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/DebugOverlay.h"

// SegmentTracker: a short history of which segment occupies which rows, so a run's end
// can be reported with the segment and distance where it happened. Holds at most the
// segments from 38 rows behind the car to the front of the filled rows; entries are
// dropped only when a new one is added. Lives on the session object.
class SegmentTracker : public engine::Component {
 public:
  struct SegmentEntry {
    int start = 0;          ///< first row
    int end = 0;            ///< row after the last
    std::string_view name;  ///< the segment's name (segment assets live for the whole run)
    int Height() const { return end - start; }
  };
  static constexpr int removePastSegmentsCutoff = 38;
  /// Most entries kept at once; the oldest is dropped when a new one would not fit.
  static constexpr int Capacity = 64;

  /// RemovePastSegments, then records rows start .. end-1 as segment `name`.
  void AddSegment(int start, int end, std::string_view name);
  /// Drops entries that ended at least 38 rows behind the car.
  void RemovePastSegments();
  /// Empties the history (every run reset).
  void OnGameReset();
  /// The car's row; also the run's distance.
  int PlayerPosition() const;
  /// The name of the oldest entry holding row `position`; empty when none does.
  std::string_view GetSegmentAtPosition(int position) const;
  /// The segment the car is on (empty when none).
  std::string_view CurrentSegment() const { return GetSegmentAtPosition(PlayerPosition()); }

  int Count() const { return count; }
  /// Entry `index`, 0 being the oldest.
  const SegmentEntry& Entry(int index) const { return segments[static_cast<std::size_t>((first + index) % Capacity)]; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// The debug labels: a dark line at the car's row and one box per tracked segment,
  /// one interface unit per row, on a screen scaled to 960 units high.
  void DrawOverlay(engine::DebugDraw& draw);

 private:
  void DropOldest();
  int drawer = 0;

  std::array<SegmentEntry, Capacity> segments{};
  int first = 0;
  int count = 0;
  bool subscribed = false;
};
