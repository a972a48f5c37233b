// Segment text files: a segment that parses is written out and read again, and the two
// must be the same segment (the editor's save and the game's load agree).
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "world/segments/SegmentTextLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  std::string error;
  auto segment = SegmentTextLoader::Parse(fuzz::Text(data, size), "fuzz.seg", "fuzz", error);
  if (!segment) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string written = SegmentTextLoader::Write(*segment);
  std::string again;
  auto reread = SegmentTextLoader::Parse(written, "rewritten.seg", "fuzz", again);
  if (!reread || SegmentTextLoader::Write(*reread) != written) std::abort();
  return 0;
}
