/*
 * Builds the road row by row in a grid whose cells are reused, and picks a ground kind and a piece
 * for each finished cell. Road state changes through SetRoadMask and UnsetRoadMask, which update
 * the neighbours' masks and counts at once; grouping and piece choice then rely on those masks.
 * ApplySegment fixes the order: copy, joining rows, groups, pieces, listener. A segment's top row
 * is finished by the next call, since its upper neighbours are not known until then. Masks and
 * segments must be loaded before a run.
 */
#include "world/layout/RoadLayout.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"
#include "foundation/BWExtensions.h"
#include "foundation/BWLog.h"
#include "fmt/format.h"
#include "foundation/AssetFolder.h"
#include "world/layout/CellMaskAsset.h"
#include "world/layout/RoadPiece.h"

namespace {

// For each of the 8 neighbours of a cell: its offset and the bit on it that points back.
struct NeighbourLink {
  Point offset;
  unsigned backBit;
  bool edge;
};
constexpr NeighbourLink kNeighbourLinks[8] = {
    {{0, 1}, CellMask::Zminus, true},        {{1, 0}, CellMask::Xminus, true},
    {{0, -1}, CellMask::Zplus, true},        {{-1, 0}, CellMask::Xplus, true},
    {{1, 1}, CellMask::ZminusXminus, false}, {{1, -1}, CellMask::ZplusXminus, false},
    {{-1, -1}, CellMask::ZplusXplus, false}, {{-1, 1}, CellMask::ZminusXplus, false},
};

// A diagonal neighbour that is road while its two edge neighbours agree: either the road
// touches only at a corner, or the four cells form a 2 x 2 block.
bool DiagonalBreaks(unsigned mask, unsigned diagonal, unsigned edgeA, unsigned edgeB) {
  // With only the diagonal set, both edge tests are false and so equal; with both edges set they
  // are equal too. With just one edge set they differ, and the contact is accepted.
  return (mask & diagonal) != 0 && ((mask & edgeA) != 0) == ((mask & edgeB) != 0);
}

// The order is grass, then pavement. An empty name resolves to a null template.
CellMask::Templates ResolvePieces(const std::array<std::string, 2>& names) {
  return {RoadPiece::TemplateFor(names[0]), RoadPiece::TemplateFor(names[1])};
}

}  // namespace

RoadLayout::RoadLayout(Grid& grid) : grid(grid) {
  // A group can at most cover the whole ring; sized once so grouping never allocates.
  cellGroup.reserve(static_cast<std::size_t>(Grid::Height * Grid::Columns));
}

// --- Loading ------------------------------------------------------------------------------

std::vector<std::string> RoadLayout::LoadCellMasks(const std::string& folder) {
  std::vector<std::string> problems;
  std::vector<CellMask> masks;
  for (const std::string& path : ListAssetFiles(folder, ".json")) {
    std::string text, error;
    if (!ReadAssetText(path, text)) {
      problems.push_back(fmt::format("{}: cannot be read", path));
      continue;
    }
    auto asset = CellMaskAsset::Parse(text, path, error);
    if (!asset) {
      problems.push_back(error);
      continue;
    }
    asset->name = std::filesystem::path(path).stem().string();
    asset->templates = ResolvePieces(asset->pieceNames);
    asset->GetCellMasks(masks);
  }
  if (masks.empty()) problems.push_back(fmt::format("{}: no cell mask assets (*.json)", folder));
  // Runs even when nothing was loaded: the old patterns are dropped and non-road cells then fall
  // back to invalidWall.
  SetCellMasks(std::move(masks));

  // The three fixed masks: the road piece and the two fallbacks.
  const std::string fixedPath = folder + "/fixed/FixedMasks.json";
  std::string text;
  if (!ReadAssetText(fixedPath, text)) {
    problems.push_back(fmt::format("{}: cannot be read", fixedPath));
  } else {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    // A failure leaves `out` as it was. A file that is not valid JSON is reported once per key, so
    // three times.
    auto fixedMask = [&](const char* key, CellMask& out) {
      if (json.is_discarded() || !json.is_object() || !json.contains(key)) {
        problems.push_back(fmt::format("{}: missing \"{}\"", fixedPath, key));
        return;
      }
      const auto& entry = json[key];
      const auto pieces = entry.find("pieces");
      if (!entry.is_object() || pieces == entry.end() || !pieces->is_array() || pieces->size() != 2 ||
          !(*pieces)[0].is_string() || !(*pieces)[1].is_string()) {
        problems.push_back(fmt::format("{}: \"{}\" needs \"pieces\": [grass, pavement]", fixedPath, key));
        return;
      }
      float rotation = 0.0f;
      if (auto it = entry.find("rotation"); it != entry.end()) {
        std::string error;
        const std::optional<float> degrees = engine::ReadJsonNumber<float>(*it, -360.0f, 360.0f, error);
        if (!degrees) {
          problems.push_back(fmt::format("{}: \"{}\".rotation (degrees) {}", fixedPath, key, error));
          return;
        }
        rotation = *degrees;
      }
      // Masks of 0 demand nothing of the neighbours; ChooseRoadTemplate picks these three
      // directly, not through Matches.
      out = CellMask(0, 0, ResolvePieces({(*pieces)[0].get<std::string>(), (*pieces)[1].get<std::string>()}), rotation,
                     key);
    };
    fixedMask("road", road);
    fixedMask("invalidRoad", invalidRoad);
    fixedMask("invalidWall", invalidWall);
  }
  for (const std::string& problem : problems) Brindlewick::BWLog::LogError("[RoadLayout] " + problem);
  return problems;
}

std::vector<std::string> RoadLayout::LoadSegments(const std::string& folder) { return segments.Load(folder); }

void RoadLayout::SetCellMasks(std::vector<CellMask> masks) {
  cellMasks = std::move(masks);
  // The work list points into cellMasks, so pointers to the replaced patterns must go. Reserving
  // one slot per pattern covers the case where all of them match, so ChooseRoadTemplate never has
  // to grow it.
  currentCellMasks.clear();
  currentCellMasks.reserve(cellMasks.size());
}

void RoadLayout::SetFixedMasks(CellMask road, CellMask invalidRoad, CellMask invalidWall) {
  this->road = std::move(road);
  this->invalidRoad = std::move(invalidRoad);
  this->invalidWall = std::move(invalidWall);
}

void RoadLayout::SetStartCellTemplate(Poolable* startCellTemplate) { this->startCellTemplate = startCellTemplate; }

// --- A run --------------------------------------------------------------------------------

void RoadLayout::Clear() {
  zLength = 0;
  // Makes the next draw a segment with lower type Start, which is also what makes ApplySegment
  // place the start cell.
  nextSegmentType = SegmentTransitionType::Start;
}

const SegmentAsset& RoadLayout::NextSegment() {
  const SegmentAsset& segment = *Brindlewick::BWExtensions::SelectRandom(segments.SegmentsWithLower(nextSegmentType));
  nextSegmentType = segment.UpperTransitionType();
  return segment;
}

// With zLength 10 and a segment of 8 rows, rows 10 to 17 are copied, 18 becomes the joining row,
// 19 is cleared and rows 9 to 16 are finished, while 17 waits. At zLength 0 the finished range
// begins at row -1, so the grid must accept negative rows.
void RoadLayout::ApplySegment(const SegmentAsset& segment, RoadLayoutListener* listener) {
  const int z = zLength;
  const int rows = segment.Rows();
  if (listener) listener->OnSegmentStarting(segment, z, z + rows);
  CopySegmentToGrid(segment, z, listener);
  CopySegmentTransitionToRow(segment.UpperTransitionType(), z + rows);
  // The row above the joining row loses whatever road the grid's previous lap left there.
  CopySegmentTransitionToRow(SegmentTransitionType::Start, z + rows + 1);
  // Comes after the copy, because SetRoadMask rewrites isProp, and before OnRowsFinished, so that
  // the cell already counts as taken when props are placed.
  if (segment.LowerTransitionType() == SegmentTransitionType::Start) ChooseStartingSegmentTemplates();
  zLength = z + rows;
  // The previous segment's top row now has its real upper neighbours; this segment's top
  // row waits for the next segment.
  ChooseRoadGroupsForRows(z - 1, z + rows - 1);
  ChooseRoadTemplatesForRows(z - 1, z + rows - 1);
  if (listener) listener->OnRowsFinished(z - 1, z + rows - 1);
}

// --- Steps --------------------------------------------------------------------------------

void RoadLayout::CopySegmentToGrid(const SegmentAsset& segment, int zStart, RoadLayoutListener* listener) {
  for (Point p : Grid::Rows(zStart, zStart + segment.Rows())) {
    const SegmentCell& source = segment[{p.x, p.z - zStart}];
    GridCell& cell = grid[p];
    cell.SemiReset();
    cell.isVisitable = true;
    cell.point = p;
    grid.RoadsChanged();
    // Compares with the road state left in the slot, so SemiReset must keep isRoad, mask and
    // count; otherwise neighbours would keep bits of road that is gone.
    SetRoadMask(p, source.isRoad);
    if (listener) listener->OnCellCopied(cell, source);
  }
}

// Left, Middle and Right are bands of 13 columns, each 6 further along, so they overlap: column 13
// is road in all three. Full, like a value outside the enum, gives columns 1 to 25.
bool RoadLayout::IsTransitionPointRoadFull(SegmentTransitionType type, int x) {
  switch (type) {
    case SegmentTransitionType::Start: return false;
    case SegmentTransitionType::Left: return x >= 1 && x <= 13;
    case SegmentTransitionType::Middle: return x >= 7 && x <= 19;
    case SegmentTransitionType::Right: return x >= 13 && x <= 25;
    case SegmentTransitionType::Full: break;
  }
  return x >= 1 && x <= 25;
}

void RoadLayout::CopySegmentTransitionToRow(SegmentTransitionType type, int row) {
  // Changes just the columns that differ: a Middle row rewritten as Left sets 1 to 6, keeps 7 to
  // 13 and clears 14 to 19.
  for (int x = 0; x < Grid::Columns; ++x) SetRoadMask({x, row}, IsTransitionPointRoadFull(type, x));
}

void RoadLayout::SetRoadMask(Point p, bool value) {
  if (value == grid[p].isRoad) return;
  if (value) SetRoadMask(p);
  else UnsetRoadMask(p);
}

void RoadLayout::SetRoadMask(Point p) {
  GridCell& cell = grid[p];
  // A second pass would raise the neighbours' count again, though their mask bits would not
  // change.
  if (cell.isRoad) {
    Brindlewick::BWLog::LogError("Already set");
    return;
  }
  cell.isRoad = true;
  // Keeps props off the road: GameProps skips a footprint that holds a cell with isProp set.
  cell.isProp = true;
  grid.RoadsChanged();
  for (const NeighbourLink& link : kNeighbourLinks) {
    GridCell& neighbour = grid[p + link.offset];
    neighbour.mask |= link.backBit;
    if (link.edge) ++neighbour.count;
  }
}

void RoadLayout::UnsetRoadMask(Point p) {
  GridCell& cell = grid[p];
  if (!cell.isRoad) {
    Brindlewick::BWLog::LogError("Already unset");
    return;
  }
  cell.isRoad = false;
  cell.isProp = false;
  grid.RoadsChanged();
  for (const NeighbourLink& link : kNeighbourLinks) {
    GridCell& neighbour = grid[p + link.offset];
    neighbour.mask &= ~link.backBit;
    if (link.edge) --neighbour.count;
  }
}

void RoadLayout::ChooseRoadGroupsForRows(int zStart, int zEnd) {
  for (Point p : Grid::Rows(zStart, zEnd)) {
    GridCell& start = grid[p];
    if (start.isRoad || !start.isVisitable) continue;
    AddCellToCellGroup(start);
    GridCellGroup kind = GridCellGroup::Pavement;
    // The list grows while it is walked: a flood fill through visitable non-road cells.
    for (std::size_t i = 0; i < cellGroup.size(); ++i) {
      const GridCell& c = *cellGroup[i];
      const unsigned m = c.mask;
      // A clear bit means no road on that side. Only the four sides are followed, so areas that
      // touch just at a corner are not joined there.
      if (!(m & CellMask::Zplus)) AddCellToCellGroup(grid[c.point + Point::up]);
      if (!(m & CellMask::Zminus)) AddCellToCellGroup(grid[c.point + Point::down]);
      if (!(m & CellMask::Xplus)) {
        AddCellToCellGroup(grid[c.point + Point::right]);
        // Open past the outer column, so the whole area becomes grass; an area that never gets
        // there stays pavement.
        if (c.point.x == Grid::Columns - 1) kind = GridCellGroup::Grass;
      }
      if (!(m & CellMask::Xminus)) {
        AddCellToCellGroup(grid[c.point + Point::left]);
        if (c.point.x == 0) kind = GridCellGroup::Grass;
      }
    }
    // Set after the walk, since the last cell reached can still turn the area into grass.
    for (GridCell* c : cellGroup) c->group = kind;
    cellGroup.clear();
  }
}

void RoadLayout::AddCellToCellGroup(GridCell& cell) {
  if (!cell.isVisitable) return;
  // Marked when added, not when walked, so two neighbours cannot add the same cell twice.
  cell.isVisitable = false;
  cellGroup.push_back(&cell);
}

void RoadLayout::ChooseRoadTemplatesForRows(int zStart, int zEnd) {
  for (Point p : Grid::Rows(zStart, zEnd)) ChooseRoadTemplate(grid[p]);
}

bool RoadLayout::IsInvalidRoadMask(unsigned m) {
  return DiagonalBreaks(m, CellMask::ZplusXplus, CellMask::Zplus, CellMask::Xplus) ||
         DiagonalBreaks(m, CellMask::ZminusXplus, CellMask::Zminus, CellMask::Xplus) ||
         DiagonalBreaks(m, CellMask::ZminusXminus, CellMask::Zminus, CellMask::Xminus) ||
         DiagonalBreaks(m, CellMask::ZplusXminus, CellMask::Zplus, CellMask::Xminus);
}

const CellMask& RoadLayout::ChooseRoadTemplate(GridCell& cell) {
  const unsigned m = cell.mask;
  const CellMask* chosen = nullptr;
  if (cell.isRoad) {
    chosen = IsInvalidRoadMask(m) ? &invalidRoad : &road;
  } else {
    currentCellMasks.clear();
    for (const CellMask& candidate : cellMasks)
      if (candidate.Matches(m)) currentCellMasks.push_back(&candidate);
    // SelectRandom throws on an empty list, so the fallback is tested first.
    chosen = currentCellMasks.empty() ? &invalidWall : Brindlewick::BWExtensions::SelectRandom(currentCellMasks);
  }
  // Grouping skips road cells, so for them the group is whatever the cell already held.
  cell.road = chosen->Template(cell.group);
  cell.roadRotation = chosen->rotation;
  return *chosen;
}

void RoadLayout::ChooseStartingSegmentTemplates() {
  GridCell& cell = grid[Point{0, 0}];
  cell.prop = startCellTemplate;
  cell.propPosition = {0.0f, 0.0f, 0.0f};
  cell.isProp = true;
}

// True for Zplus with Xplus, false for Zplus with Zminus alone, which is a straight run.
bool RoadLayout::IsCorner(unsigned m) {
  auto both = [m](unsigned a, unsigned b) { return (m & a) != 0 && (m & b) != 0; };
  return both(CellMask::Zminus, CellMask::Xminus) || both(CellMask::Zplus, CellMask::Xplus) ||
         both(CellMask::Xplus, CellMask::Zminus) || both(CellMask::Zplus, CellMask::Xminus);
}
