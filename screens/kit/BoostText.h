#pragma once
// BoostText: how boost values read on every screen: an active boost's seconds in the
// shortest form ("12.5s", "6s") and a passive boost's share as a whole percentage ("25%").
#include <string>

namespace BoostText {

/// The shortest text that reads back as `seconds`, followed by "s".
std::string Seconds(float seconds);
/// `share` x 100, rounded half away from zero, followed by "%".
std::string Percent(float share);

}  // namespace BoostText
