// Boost assets.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "world/boosts/BoostLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  // A new library for each input keeps boosts added by earlier inputs from affecting this one.
  BoostLibrary library;
  library.Add("Fuzz", fuzz::Text(data, size), "fuzz.json");
  return 0;
}
