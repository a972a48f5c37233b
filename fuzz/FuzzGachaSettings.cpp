// Gacha settings (the draw weights).
#include <string>

#include "fuzz/FuzzSupport.h"
#include "progression/GachaSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static's initialiser silences the log once, on the first input; later calls go straight to
  // the parse.
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  GachaSettings settings;
  GachaSettings::Parse(fuzz::Text(data, size), "fuzz.json", settings);
  return 0;
}
