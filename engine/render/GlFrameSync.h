#pragma once
// GlFrameSync: keeps the frame loop at most one frame ahead of the driver. A software
// driver draws on worker threads; without a brake the loop queues frame after frame,
// and every queued frame holds its binned triangles and buffers. Begin() starts a new
// frame: it fences everything issued for the previous frame and waits until the frame
// before that is drawn, so at most two frames are in flight. Streamed buffers write
// into the half (Slot()) that the driver has finished reading.
#include <cstdint>

namespace engine {

class GlFrameSync {
 public:
  /// Starts frame Frame() + 1 on the current context (waits as described above).
  static void Begin();
  /// The number of the current frame (0 before the first Begin).
  static std::uint64_t Frame() { return frame_; }
  /// Which half of a double-buffered stream the current frame writes: 0 or 1.
  static int Slot() { return static_cast<int>(frame_ & 1u); }
  /// Waits for everything issued so far and deletes the fences (before the context goes).
  static void Release();
  /// Time spent waiting for the driver in the last Begin, in seconds.
  static double LastWaitSeconds() { return lastWait_; }

 private:
  static inline std::uint64_t frame_ = 0;
  static inline void* fences_[2] = {nullptr, nullptr};
  static inline double lastWait_ = 0.0;
};

}  // namespace engine
