#include "engine/routine/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void routine_detail::BeginWait(RoutineState& state, WaitKind kind, double seconds) {
  state.kind = kind;
  state.frame = Time::FrameCount();
  state.remaining = seconds;
  state.check = nullptr;
  state.context = nullptr;
}

void Routine::promise_type::unhandled_exception() {
  // Like an error in a per-frame hook: report it and drop the rest of this work, the
  // frame goes on.
  std::string what = "unknown error";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("Routine ended by an error: " + what);
  state->failed = true;
}

// ---------------------------------------------------------------------------------
// Frame pool: size classes of 64 bytes up to 4 KiB, each a free list threaded through
// the returned frames themselves. Routines run on the main thread only.
// ---------------------------------------------------------------------------------

namespace {
constexpr std::size_t FrameClass = 64;
constexpr std::size_t FrameClasses = 64;  // up to 4 KiB
void* g_freeFrames[FrameClasses] = {};
constexpr std::size_t ReservedClasses = 16;  // up to 1 KiB
constexpr int ReservedFramesPerClass = 8;

std::size_t ClassOf(std::size_t size) { return (size + FrameClass - 1) / FrameClass - 1; }
}  // namespace

void Routine::ReserveFrames() {
  // Frames of the sizes game routines have (a fade, a panel's show, a track change) are
  // made once, before play: the first routine of a size mid-session takes no heap.
  static bool reserved = false;
  if (reserved) return;
  reserved = true;
  for (std::size_t c = 0; c < ReservedClasses; ++c)
    for (int n = 0; n < ReservedFramesPerClass; ++n) {
      void* frame = ::operator new((c + 1) * FrameClass);
      *static_cast<void**>(frame) = g_freeFrames[c];
      g_freeFrames[c] = frame;
    }
}

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= FrameClasses) return ::operator new(size);
  if (void* frame = g_freeFrames[c]) {
    g_freeFrames[c] = *static_cast<void**>(frame);
    return frame;
  }
  return ::operator new((c + 1) * FrameClass);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= FrameClasses) {
    ::operator delete(frame);
    return;
  }
  *static_cast<void**>(frame) = g_freeFrames[c];
  g_freeFrames[c] = frame;
}

}  // namespace engine
