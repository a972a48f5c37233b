// Prop mask libraries (which props stand on grass and pavement, and how large they are).
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "world/scenery/PropMaskAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<PropMaskAsset> props;
  std::string error;
  PropMaskAsset::Parse(fuzz::Text(data, size), "fuzz.json", props, error);
  return 0;
}
