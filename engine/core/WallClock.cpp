/*
 * Supplies the current instant either from the system clock or from a simulated one that moves
 * only when told to. Simulated time is the sum of two parts: microseconds set by UseSimulated and
 * moved by Advance and AdvanceFrame, and a count of fixed frames converted on reading. The advance
 * calls do nothing while the system clock is in use. Parse and FormatUtc convert instants from and
 * to UTC text without touching the clock.
 */
#include "engine/core/WallClock.h"

#include <atomic>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

using namespace std::chrono;

// Read from the analytics writer's thread as well (event times are taken on the main
// thread, but a reader elsewhere must never see a torn value).
std::atomic<bool> g_simulated{false};
std::atomic<long long> g_simulatedMicros{0};
// Variable frames: what is left below a microsecond, carried to the next frame.
double g_fraction = 0.0;
// Fixed-step frames, counted: 1/60 s has no exact microsecond count, and a sum of
// rounded steps would drift from the frame count.
std::atomic<long long> g_fixedFrames{0};

// Multiplying before dividing rounds the total once: 1 frame gives 16666, 2 give 33333 and 60 give
// exactly 1000000.
long long FixedFramesMicros() { return g_fixedFrames.load() * 1000000LL / 60LL; }

}  // namespace

WallClock::TimePoint WallClock::DefaultSimulatedStart() {
  return time_point_cast<Duration>(sys_days{year{2027} / January / 4} + hours{9});
}

WallClock::TimePoint WallClock::Now() {
  if (g_simulated.load(std::memory_order_relaxed))
    return TimePoint{Duration{g_simulatedMicros.load() + FixedFramesMicros()}};
  return time_point_cast<Duration>(system_clock::now());
}

std::chrono::seconds WallClock::LocalOffset(TimePoint at) {
  if (IsSimulated()) return seconds{0};
  const std::time_t t = system_clock::to_time_t(time_point_cast<system_clock::duration>(at));
  std::tm local{};
  if (!localtime_r(&t, &local)) return seconds{0};
  return seconds{local.tm_gmtoff};
}

std::chrono::sys_days WallClock::LocalDate() {
  const TimePoint now = Now();
  // The offset goes in before rounding down to a day: 23:30 UTC at an offset of +1 hour belongs to
  // the next date.
  return floor<days>(now + LocalOffset(now));
}

void WallClock::UseSimulated(TimePoint start) {
  g_simulatedMicros.store(start.time_since_epoch().count());
  g_fraction = 0.0;
  g_fixedFrames.store(0);
  g_simulated.store(true);
}

void WallClock::UseSystem() { g_simulated.store(false); }

bool WallClock::IsSimulated() { return g_simulated.load(std::memory_order_relaxed); }

void WallClock::Advance(Duration by) {
  if (IsSimulated()) g_simulatedMicros.fetch_add(by.count());
}

void WallClock::AdvanceFixedFrame() {
  if (IsSimulated()) g_fixedFrames.fetch_add(1);
}

void WallClock::AdvanceFrame(double seconds) {
  // Written as a negated test so that NaN is refused along with zero and negative times.
  if (!IsSimulated() || !(seconds > 0.0)) return;
  g_fraction += seconds * 1e6;
  // With 0.4 carried, a frame of 1.7 microseconds makes 2.1: the clock moves 2 and 0.1 stays for
  // the next frame.
  const auto whole = static_cast<long long>(g_fraction);
  g_fraction -= static_cast<double>(whole);
  g_simulatedMicros.fetch_add(whole);
}

bool WallClock::Parse(std::string_view text, TimePoint& out, std::string& error) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
  // sscanf needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  bool shapeOk = false;
  // %n records how many characters were read, so comparing it with the length refuses trailing
  // text. The longest form is tried first; "2027-01-04T09:30" yields five fields here and matches
  // the second form.
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) == 6 &&
      static_cast<std::size_t>(used) == copy.size())
    shapeOk = true;
  else if (h = mi = s = 0; std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d%n", &y, &mo, &d, &h, &mi, &used) == 5 &&
                           static_cast<std::size_t>(used) == copy.size())
    shapeOk = true;
  else if (h = mi = s = 0; std::sscanf(copy.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &used) == 3 &&
                           static_cast<std::size_t>(used) == copy.size())
    shapeOk = true;
  if (!shapeOk) {
    error = "expected YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS], not \"" + copy + "\"";
    return false;
  }
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok() || y < 1970 || y > 9999) {
    error = "\"" + copy + "\" is not a date between 1970 and 9999";
    return false;
  }
  // %2d also accepts a sign, so "-1" can arrive here and needs the lower bounds.
  if (h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) {
    error = "\"" + copy + "\" is not a time of day";
    return false;
  }
  out = time_point_cast<Duration>(sys_days{date} + hours{h} + minutes{mi} + std::chrono::seconds{s});
  return true;
}

std::string WallClock::FormatUtc(TimePoint at) {
  // floor, unlike truncation, keeps the time of day non-negative before 1970: -1 microsecond
  // becomes 1969-12-31 23:59:59.999.
  const sys_days day = floor<days>(at);
  const year_month_day ymd{day};
  const hh_mm_ss<Duration> tod{at - day};
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<long long>(tod.hours().count()), static_cast<long long>(tod.minutes().count()),
                static_cast<long long>(tod.seconds().count()),
                static_cast<long long>(duration_cast<milliseconds>(tod.subseconds()).count()));
  return buffer;
}

}  // namespace engine
