// Enemy info assets (spawn chances and tuning of the enemy kinds).
#include <string>

#include "fuzz/FuzzSupport.h"
#include "world/spawn/EnemyInfoAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnemyInfoAsset info;
  std::string error;
  EnemyInfoAsset::Parse(fuzz::Text(data, size), "fuzz.json", info, error);
  return 0;
}
