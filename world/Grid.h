#pragma once
// Grid: the run's 27-column torus of cells. Columns wrap (x = -1 is column 26) and rows
// form a ring of 256 (row z and z + 256 share a cell), so the session addresses rows by
// absolute numbers that grow without bound.
//
// The walkers are shared objects, one per kind (two for rectangles): each call rewinds
// and returns the shared walker, so only one walk of each kind may be in progress.
#include <array>
#include <cstdint>
#include <iterator>

#include "world/GridCell.h"
#include "world/Point.h"

class Grid {
 public:
  static constexpr int Columns = 27;
  static constexpr int Height = 256;

  // --- Walkers: each is its own range (begin() rewinds it) ---------------------------

  /// Every point of rows start up to but not including end, each row from column 0 to 26.
  class RowWalker {
   public:
    struct Sentinel {};
    class Iterator {
     public:
      using value_type = Point;
      using difference_type = std::ptrdiff_t;
      Point operator*() const { return walker_->current_; }
      Iterator& operator++() {
        walker_->MoveNext();
        return *this;
      }
      bool operator==(Sentinel) const { return walker_->done_; }
      RowWalker* walker_ = nullptr;
    };
    /// sign(end - start): +1 upwards, -1 downwards, 0 when empty.
    int Direction() const { return direction_; }
    /// Rewinds and returns the first position.
    Iterator begin();
    Sentinel end() const { return {}; }
    /// Rewinds (re-initialised by Grid::Rows).
    void Reset();
    /// Steps; false when the walk is over.
    bool MoveNext();
    Point Current() const { return current_; }

   private:
    friend class Grid;
    int start_ = 0, end_ = 0, direction_ = 0;
    Point current_;
    bool done_ = true;
  };

  /// start, then start + k * direction for k = 1, 2, ... (256 points at most).
  class LineWalker {
   public:
    struct Sentinel {};
    class Iterator {
     public:
      using value_type = Point;
      using difference_type = std::ptrdiff_t;
      Point operator*() const { return walker_->current_; }
      Iterator& operator++() {
        walker_->MoveNext();
        return *this;
      }
      bool operator==(Sentinel) const { return walker_->done_; }
      LineWalker* walker_ = nullptr;
    };
    Iterator begin();
    Sentinel end() const { return {}; }
    void Reset();
    bool MoveNext();
    Point Current() const { return current_; }

   private:
    friend class Grid;
    Point start_, direction_, current_;
    int limit_ = 0;
    bool done_ = true;
  };

  /// A rectangle from start (inclusive) towards end (exclusive) in both axes.
  class RectangleWalker {
   public:
    struct Sentinel {};
    class Iterator {
     public:
      using value_type = Point;
      using difference_type = std::ptrdiff_t;
      Point operator*() const { return walker_->current_; }
      Iterator& operator++() {
        walker_->MoveNext();
        return *this;
      }
      bool operator==(Sentinel) const { return walker_->done_; }
      RectangleWalker* walker_ = nullptr;
    };
    Iterator begin();
    Sentinel end() const { return {}; }
    void Reset();
    bool MoveNext();
    Point Current() const { return current_; }

   private:
    friend class Grid;
    Point start_, end_, direction_, current_;
    bool done_ = true;
  };

  /// Creates all 256 x 27 cells in the reset state.
  Grid() = default;
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  /// Column index of x, wrapped into 0..26 (also for negative x).
  static constexpr int WrapColumn(int x) {
    // Nearly every caller passes a column already in range: no division for those.
    return x >= 0 && x < Columns ? x : ((x % Columns) + Columns) % Columns;
  }
  /// Row index of z in the 256-row ring.
  static constexpr int WrapRow(int z) { return z & (Height - 1); }

  /// The cell at p, wrapped. Never fails.
  GridCell& operator[](Point p) { return cells_[WrapRow(p.z)][WrapColumn(p.x)]; }
  const GridCell& operator[](Point p) const { return cells_[WrapRow(p.z)][WrapColumn(p.x)]; }

  /// Reset() on every cell (live pieces go back to their pools).
  void Clear();

  /// Changes with every change to the cells' rows (`point`) and road masks, so a reader
  /// can tell in one comparison that no road moved since it last looked. Revisions are
  /// unique across grids: a new grid never shows the revision an old one had. The
  /// layout's road operations and Clear() report theirs; code that writes `point` or
  /// `mask` directly (a drawn test track) calls RoadsChanged() after.
  std::uint64_t RoadsRevision() const { return roadsRevision_; }
  void RoadsChanged();

  /// The shared row walker over rows start .. end (exclusive), in either direction.
  static RowWalker& Rows(int start, int end);
  /// The shared line walker from start along direction.
  static LineWalker& Line(Point start, Point direction);
  /// The first shared rectangle walker.
  static RectangleWalker& Rectangle(Point start, Point end);
  /// The second shared rectangle walker, for a rectangle walked inside another.
  static RectangleWalker& Rectangle2(Point start, Point end);

 private:
  std::array<std::array<GridCell, Columns>, Height> cells_{};
  static std::uint64_t NextRoadsRevision();
  std::uint64_t roadsRevision_ = NextRoadsRevision();
};
