// Character assets, read against the shipped boosts as the game reads them.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "world/boosts/BoostLibrary.h"
#include "progression/CharacterLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static BoostLibrary* boosts = [] {
    fuzz::QuietLog();
    auto* library = new BoostLibrary();
    library->LoadDirectory(fuzz::AssetsDirectory() + "/Boosts");
    return library;
  }();
  CharacterLibrary::Parse("Fuzz", fuzz::Text(data, size), "fuzz.json", *boosts);
  return 0;
}
