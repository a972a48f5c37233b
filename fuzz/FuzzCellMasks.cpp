// Cell mask assets (the kerb pattern library).
#include <string>

#include "fuzz/FuzzSupport.h"
#include "world/layout/CellMaskAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (auto asset = CellMaskAsset::Parse(fuzz::Text(data, size), "fuzz.json", error)) {
    std::vector<CellMask> masks;
    // Reached only when Parse returned an asset, so the masks are built from whatever input the
    // parser lets through.
    asset->GetCellMasks(masks);
  }
  return 0;
}
