#pragma once
// How a segment's bottom or top edge looks. The next segment's lower type always equals
// the current segment's upper type.
#include <cstdint>
#include <optional>
#include <string_view>

enum class SegmentTransitionType : std::uint8_t {
  Full = 0,    // road across columns 1..25
  Start = 1,   // the start edge: no road (only the first segment of a run has it below)
  Left = 2,    // columns 1..13
  Middle = 3,  // columns 7..19
  Right = 4,   // columns 13..25
};

inline constexpr int kSegmentTransitionTypeCount = 5;

/// The enumerator's own name ("Full", "Start", ...); "?" for out-of-range values.
constexpr std::string_view SegmentTransitionTypeName(SegmentTransitionType type) {
  switch (type) {
    case SegmentTransitionType::Full: return "Full";
    case SegmentTransitionType::Start: return "Start";
    case SegmentTransitionType::Left: return "Left";
    case SegmentTransitionType::Middle: return "Middle";
    case SegmentTransitionType::Right: return "Right";
  }
  return "?";
}

/// The type named exactly `name`, or nothing.
constexpr std::optional<SegmentTransitionType> ParseSegmentTransitionType(std::string_view name) {
  for (int i = 0; i < kSegmentTransitionTypeCount; ++i) {
    auto type = static_cast<SegmentTransitionType>(i);
    if (SegmentTransitionTypeName(type) == name) return type;
  }
  return std::nullopt;
}
