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

}  // namespace engine
