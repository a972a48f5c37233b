#pragma once
// WallClock: the date and time of day, the one clock that gift waits, the notification
// schedule and analytics read.
//
// By default it is the system's clock. A deterministic run switches it to a simulated
// clock that starts at a fixed instant and moves only with the frames (each Engine::Step
// adds the frame's unscaled time), so the same run gives the same dates. Tests move the
// simulated clock forward or back by hand. The system clock may itself jump backwards
// (the player sets the date back): readers must take a negative span as "no time has
// passed", never as an error.
#include <chrono>
#include <string>
#include <string_view>

namespace engine {

class WallClock {
 public:
  using Duration = std::chrono::microseconds;
  using TimePoint = std::chrono::sys_time<Duration>;

  /// Where a simulated clock starts unless told otherwise: 2027-01-04 09:00:00 UTC, a
  /// Monday morning.
  static TimePoint DefaultSimulatedStart();

  /// The current instant.
  static TimePoint Now();
  /// The current local calendar date (UTC on the simulated clock, so runs match everywhere).
  static std::chrono::sys_days LocalDate();
  /// Offset of local time from UTC at `at` (zero on the simulated clock).
  static std::chrono::seconds LocalOffset(TimePoint at);

  /// Switches to the simulated clock, standing at `start`.
  static void UseSimulated(TimePoint start);
  /// Back to the system's clock.
  static void UseSystem();
  static bool IsSimulated();
  /// Moves the simulated clock by `by` (negative sets it back); no effect on the system clock.
  static void Advance(Duration by);
  /// Advances the simulated clock by one frame's unscaled seconds (called by Engine::Step).
  static void AdvanceFrame(double seconds);
  /// Advances the simulated clock by exactly 1/60 s (a fixed-step frame).
  static void AdvanceFixedFrame();

  /// Reads "YYYY-MM-DD" (midnight) or "YYYY-MM-DDTHH:MM[:SS]" (UTC). False with `error`
  /// saying what is wrong otherwise.
  static bool Parse(std::string_view text, TimePoint& out, std::string& error);
  /// "YYYY-MM-DDTHH:MM:SS.mmmZ" (UTC, milliseconds).
  static std::string FormatUtc(TimePoint at);
};

}  // namespace engine
