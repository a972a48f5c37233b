#pragma once
// FrameGraph: the last few seconds of frame figures (CPU time, draw calls, heap
// allocations) kept in fixed rings for the debug overlay's plot. Recording never
// allocates.
#include <array>
#include <cstddef>

namespace engine {

class FrameGraph {
 public:
  /// Frames kept: five seconds at 60 Hz.
  static constexpr std::size_t Capacity = 300;

  /// Adds one frame's figures, dropping the oldest once full.
  void Record(float cpuMilliseconds, int drawCalls, int allocations);
  /// Frames held (up to Capacity).
  std::size_t Count() const { return count_; }
  /// The rings, oldest first from Offset() (wrapping), for a plot that reads a ring.
  const float* CpuMilliseconds() const { return cpu_.data(); }
  const float* DrawCalls() const { return drawCalls_.data(); }
  const float* Allocations() const { return allocations_.data(); }
  /// Index of the oldest frame in the rings.
  std::size_t Offset() const { return count_ < Capacity ? 0 : next_; }
  /// Largest CPU time held, in milliseconds.
  float MaxCpuMilliseconds() const;

 private:
  std::array<float, Capacity> cpu_{};
  std::array<float, Capacity> drawCalls_{};
  std::array<float, Capacity> allocations_{};
  std::size_t next_ = 0;
  std::size_t count_ = 0;
};

}  // namespace engine
