#include "screens/kit/BoostText.h"

#include <charconv>
#include <cmath>

namespace BoostText {

std::string Seconds(float seconds) {
  char buffer[32];
  // the shortest text that reads back as the same number: 12.5, 6, 7.25
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
  std::string text = error == std::errc() ? std::string(buffer, end) : std::to_string(seconds);
  return text + "s";
}

std::string Percent(float share) { return std::to_string(std::lround(static_cast<double>(share) * 100.0)) + "%"; }

}  // namespace BoostText
