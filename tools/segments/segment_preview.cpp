// Lays out segments the way a run does and prints the rows, top row first:
//   #  road        ,  grass        :  pavement        !  a cell drawn with a fallback piece
// Usage: segment_preview [--assets DIR] [--seed N] [--count N] [NAME ...]
// With names, those segments are applied in that order (after the Start segment when the
// first is not a Start segment); otherwise a random chain of --count segments.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/AssetFolder.h"
#include "world/Grid.h"
#include "world/layout/RoadLayout.h"

namespace {

// Scans the segments for an exact, case-sensitive name and stops at the first match. The pointer
// is borrowed from the smart pointer that the layout's collection holds, so it must not outlive
// the layout; null means no segment has that name.
const SegmentAsset* FindSegment(const RoadLayout& layout, const std::string& name) {
  for (const auto& segment : layout.Segments().All())
    if (segment->Name() == name) return segment.get();
  return nullptr;
}

char CellCharacter(const RoadLayout& layout, const GridCell& cell) {
  // The fallback is looked up with the cell's own group and compared with the template the cell
  // ended up with, first among roads, then among walls.
  if (cell.isRoad) return cell.road == layout.InvalidRoad().Template(cell.group) ? '!' : '#';
  if (cell.road == layout.InvalidWall().Template(cell.group)) return '!';
  return cell.group == GridCellGroup::Pavement ? ':' : ',';
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = AssetsRoot();
  std::uint64_t seed = 1;
  int count = 4;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option counts only when a value follows it. A trailing `--seed` falls through to the next
    // branch and prints the usage with exit code 2.
    if ((arg == "--assets" || arg == "--seed" || arg == "--count") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--assets") assets = value;
      else if (arg == "--seed") seed = std::strtoull(value.c_str(), nullptr, 10);
      else count = std::atoi(value.c_str());
    } else if (arg.starts_with("--")) {
      std::fprintf(stderr, "usage: segment_preview [--assets DIR] [--seed N] [--count N] [NAME ...]\n");
      return 2;
    } else {
      names.push_back(arg);
    }
  }

  engine::Engine engine;
  // Seeding comes before the layout is built and a segment is picked, so whatever draws on
  // engine::Random starts from the given seed.
  engine::Random::InitState(seed);
  auto grid = std::make_unique<Grid>();
  RoadLayout layout(*grid);
  // Loading problems do not stop the run: the preview carries on with what did load, and the final
  // exit code reports them.
  const auto maskProblems = layout.LoadCellMasks(assets + "/CellMasks");
  const auto segmentProblems = layout.LoadSegments(assets + "/Segments");
  for (const auto& problem : maskProblems) std::fprintf(stderr, "%s\n", problem.c_str());
  for (const auto& problem : segmentProblems) std::fprintf(stderr, "%s\n", problem.c_str());

  std::vector<const SegmentAsset*> chain;
  layout.Clear();
  if (names.empty()) {
    for (int i = 0; i < count; ++i) chain.push_back(&layout.NextSegment());
  } else {
    for (const std::string& name : names) {
      const SegmentAsset* segment = FindSegment(layout, name);
      if (!segment) {
        std::fprintf(stderr, "no segment named \"%s\"\n", name.c_str());
        return 1;
      }
      chain.push_back(segment);
    }
    // names is not empty here, so front() is valid. If there is no Start segment to put in front,
    // the chain is applied as given.
    if (chain.front()->LowerTransitionType() != SegmentTransitionType::Start) {
      const auto& starts = layout.Segments().SegmentsWithLower(SegmentTransitionType::Start);
      if (!starts.empty()) chain.insert(chain.begin(), starts.front());
    }
  }
  for (const SegmentAsset* segment : chain) layout.ApplySegment(*segment, nullptr);
  // Finish the last segment's top row against its joining row.
  layout.ChooseRoadGroupsForRows(layout.ZLength() - 1, layout.ZLength());
  layout.ChooseRoadTemplatesForRows(layout.ZLength() - 1, layout.ZLength());

  int undrawable = 0;
  // z is one past the top row of the segment being printed. With 30 rows and a top segment of 12,
  // the loop prints rows 29 down to 18, then z becomes 18 for the segment below.
  int z = layout.ZLength();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const SegmentAsset& segment = **it;
    std::printf("-- %s (%s -> %s)\n", segment.Name().c_str(),
                SegmentTransitionTypeName(segment.LowerTransitionType()).data(),
                SegmentTransitionTypeName(segment.UpperTransitionType()).data());
    for (int row = z - 1; row >= z - segment.Rows(); --row) {
      std::string line;
      for (int x = 0; x < Grid::Columns; ++x) {
        const char c = CellCharacter(layout, (*grid)[Point(x, row)]);
        undrawable += c == '!';
        line += c;
      }
      std::printf("%s  %d\n", line.c_str(), row);
    }
    z -= segment.Rows();
  }
  if (undrawable > 0) std::printf("%d undrawable cells\n", undrawable);
  // A fallback cell or a loading problem gives exit code 1, so a script can use the preview as a
  // check.
  return undrawable > 0 || !maskProblems.empty() || !segmentProblems.empty() ? 1 : 0;
}
