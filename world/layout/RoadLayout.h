#pragma once
// RoadLayout: assembles the endless street from segments. It copies each segment into
// the grid, writes the joining rows, keeps every cell's neighbour mask in step with the
// road, groups the non-road areas into grass and pavement and picks each cell's piece.
// The session owns one and calls ApplySegment(NextSegment()) whenever it needs rows.
//
// Work lists (cellGroup, currentCellMasks) are shared: nothing here is reentrant.
#include <array>
#include <string>
#include <vector>

#include "world/Grid.h"
#include "world/layout/CellMask.h"
#include "world/segments/SegmentLibrary.h"

class Poolable;

/// What the session does around a segment application (implemented by Game).
class RoadLayoutListener {
 public:
  virtual ~RoadLayoutListener() = default;
  /// Before rows zStart..zEnd-1 are copied: record the segment, apply its spawn chances.
  virtual void OnSegmentStarting(const SegmentAsset& segment, int zStart, int zEnd) = 0;
  /// After a cell's road state is copied, in walker order: its pickup, then its enemy.
  virtual void OnCellCopied(GridCell& cell, const SegmentCell& source) = 0;
  /// Rows zStart..zEnd-1 have their ground groups and pieces: place props.
  virtual void OnRowsFinished(int zStart, int zEnd) = 0;
};

class RoadLayout {
 public:
  /// A layout over `grid` (which must outlive it).
  explicit RoadLayout(Grid& grid);

  // --- Loading --------------------------------------------------------------------------

  /// Loads every pattern asset in `folder` ("*.json", file-name order) into cellMasks, and
  /// the fixed road, invalidRoad and invalidWall masks from `folder`/fixed/FixedMasks.json.
  /// Piece names resolve to templates through the world template registry. Returns problems.
  std::vector<std::string> LoadCellMasks(const std::string& folder);
  /// Loads the segment library from `folder` (see SegmentLibrary::Load). Returns problems.
  std::vector<std::string> LoadSegments(const std::string& folder);
  /// Replaces the patterns (tests, tools); sizes currentCellMasks for them.
  void SetCellMasks(std::vector<CellMask> masks);
  /// Sets the three fixed masks.
  void SetFixedMasks(CellMask road, CellMask invalidRoad, CellMask invalidWall);
  /// The piece put on cell (0, 0) by the first segment of a run.
  void SetStartCellTemplate(Poolable* startCellTemplate);

  // --- A run ----------------------------------------------------------------------------

  /// Back to an empty run: zLength 0, next segment lower type Start (the grid is cleared by the session).
  void Clear();
  /// Draws the next segment uniformly among those whose lower type is nextSegmentType and
  /// advances nextSegmentType to its upper type. Throws IndexOutOfRangeError ("Cannot select
  /// a random item from an empty list") when there is none.
  const SegmentAsset& NextSegment();
  /// Applies `segment` at row zLength, in order: listener.OnSegmentStarting; copy its rows;
  /// the joining row (its upper type) and a row without road above it; start cell for a Start
  /// segment; zLength += rows; then groups, pieces and listener.OnRowsFinished for rows
  /// zLength-1 .. of the previous and this segment, all but this segment's top row.
  void ApplySegment(const SegmentAsset& segment, RoadLayoutListener* listener);

  // --- Steps (public for the session and tests) ----------------------------------------

  /// Copies the segment into rows zStart.., cell by cell: SemiReset, visitable, point, road
  /// state, then listener->OnCellCopied (when a listener is given).
  void CopySegmentToGrid(const SegmentAsset& segment, int zStart, RoadLayoutListener* listener);
  /// Whether column x of a transition row of `type` is road (columns 0 and 26 never are).
  static bool IsTransitionPointRoadFull(SegmentTransitionType type, int x);
  /// Sets the road state of `row` to the transition pattern; nothing else of the cells changes.
  void CopySegmentTransitionToRow(SegmentTransitionType type, int row);
  /// Sets or clears road at p when it differs from the cell's state.
  void SetRoadMask(Point p, bool value);
  /// Makes p road and tells its 8 neighbours; logs "Already set" when it already is.
  void SetRoadMask(Point p);
  /// Makes p non-road and tells its 8 neighbours; logs "Already unset" when it is not road.
  void UnsetRoadMask(Point p);
  /// Ground kind of every visitable non-road area touching rows zStart..zEnd-1.
  void ChooseRoadGroupsForRows(int zStart, int zEnd);
  /// Appends a visitable cell to the group being built (and marks it visited).
  void AddCellToCellGroup(GridCell& cell);
  /// ChooseRoadTemplate for every cell of rows zStart..zEnd-1.
  void ChooseRoadTemplatesForRows(int zStart, int zEnd);
  /// Picks the cell's piece and rotation from its mask; returns the mask used.
  const CellMask& ChooseRoadTemplate(GridCell& cell);
  /// Puts the start cell piece on cell (0, 0) and marks it taken for props.
  void ChooseStartingSegmentTemplates();
  /// Two edge neighbours at a right angle are both road.
  static bool IsCorner(unsigned mask);
  /// Whether a road cell with this mask cannot be drawn (diagonal-only contact or a 2 x 2 block).
  static bool IsInvalidRoadMask(unsigned mask);

  // --- State ----------------------------------------------------------------------------

  int ZLength() const { return zLength; }
  SegmentTransitionType NextSegmentType() const { return nextSegmentType; }
  const SegmentLibrary& Segments() const { return segments; }
  SegmentLibrary& Segments() { return segments; }
  const std::vector<CellMask>& CellMasks() const { return cellMasks; }
  const CellMask& Road() const { return road; }
  const CellMask& InvalidRoad() const { return invalidRoad; }
  const CellMask& InvalidWall() const { return invalidWall; }
  Grid& GetGrid() { return grid; }

 private:
  Grid& grid;
  CellMask road;
  CellMask invalidRoad;
  CellMask invalidWall;
  std::vector<CellMask> cellMasks;
  std::vector<const CellMask*> currentCellMasks;  // work list of ChooseRoadTemplate
  std::vector<GridCell*> cellGroup;               // work list of ChooseRoadGroupsForRows
  SegmentLibrary segments;
  Poolable* startCellTemplate = nullptr;
  int zLength = 0;
  SegmentTransitionType nextSegmentType = SegmentTransitionType::Start;
};
