#pragma once
// SegmentLibrary: every segment of the game, grouped by lower transition type, and the
// random choice of the next one in a chain.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "world/segments/SegmentAsset.h"

class SegmentLibrary {
 public:
  /// Loads every "*.seg" file in `folder` in file-name order. A bad file is logged
  /// (file, line, column) and skipped; the rest still load. Then checks the chains:
  /// every upper type that some segment has needs a segment with that lower type, and a
  /// Start segment must exist; each missing type is logged by name. Returns the messages.
  std::vector<std::string> Load(const std::string& folder);
  /// Adds one segment (tests and tools); keeps the by-type lists in load order.
  void Add(SegmentAsset segment);
  /// The chain problems of the current library (see Load), empty when every chain continues.
  std::vector<std::string> CheckChains() const;

  /// Segments whose lower type is `type`, in load order.
  const std::vector<SegmentAsset*>& SegmentsWithLower(SegmentTransitionType type) const {
    return segments[static_cast<int>(type)];
  }
  /// Every loaded segment, in load order.
  const std::vector<std::unique_ptr<SegmentAsset>>& All() const { return all; }
  /// Drops everything.
  void Clear();

 private:
  std::vector<std::unique_ptr<SegmentAsset>> all;
  // By lower transition type, indexed by its value.
  std::array<std::vector<SegmentAsset*>, kSegmentTransitionTypeCount> segments;
};
