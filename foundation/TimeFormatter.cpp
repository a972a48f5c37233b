#include "foundation/TimeFormatter.h"

#include <charconv>
#include <cmath>

namespace {

// Made with the program, not on the first countdown shown: the countdown is redrawn
// every frame, and no call allocates.
std::string g_buffer = [] {
  std::string s;
  s.reserve(64);
  return s;
}();

std::string& Buffer() { return g_buffer; }

void Append(std::string& out, long long number, char unit) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, result.ptr);
  out.push_back(unit);
  out.push_back(' ');
}

}  // namespace

const std::string& TimeFormatter::GetString(double time, int terms) {
  std::string& out = Buffer();
  out.clear();
  // Clamped far above any real countdown so that the conversion cannot overflow.
  const double clamped = std::isfinite(time) ? std::fmin(std::fmax(time, 0.0), 1e15) : 0.0;
  const long long total = static_cast<long long>(std::floor(clamped));
  const long long days = total / 86400;
  const long long hours = total / 3600 % 24;
  const long long minutes = total / 60 % 60;
  const long long seconds = total % 60;

  // A unit qualifies from the largest non-zero one down; seconds always do. Each
  // qualifying unit uses up a term and is written only while terms remain.
  const struct {
    long long value;
    char unit;
    bool qualifies;
  } units[] = {
      {days, 'd', days > 0},
      {hours, 'h', days > 0 || hours > 0},
      {minutes, 'm', days > 0 || hours > 0 || minutes > 0},
      {seconds, 's', true},
  };
  for (const auto& u : units) {
    if (!u.qualifies) continue;
    if (terms > 0) Append(out, u.value, u.unit);
    --terms;
  }
  if (!out.empty()) out.pop_back();  // the trailing blank
  return out;
}
