/*
 * Walks the grid by rows, lines and rectangles, and stamps road changes with fresh revision
 * numbers. A factory call loads bounds into a shared walker and parks it one step before the first
 * point, so a manual walk must call MoveNext before reading Current. A range loop gets that first
 * step from begin(), then steps until done_ is set. Points come out unwrapped; indexing the grid
 * wraps them.
 */
#include "world/Grid.h"

#include <atomic>

namespace {
// The shared walkers (see Grid.h: one walk of each kind at a time).
Grid::RowWalker rowWalker;
Grid::LineWalker lineWalker;
Grid::RectangleWalker rectangleWalker;
Grid::RectangleWalker rectangleWalker2;
}  // namespace

std::uint64_t Grid::NextRoadsRevision() {
  static std::atomic<std::uint64_t> last{0};
  // Relaxed order is enough because only uniqueness matters; the first revision is 1.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Grid::RoadsChanged() { roadsRevision_ = NextRoadsRevision(); }

void Grid::Clear() {
  for (auto& row : cells_)
    for (auto& cell : row) cell.Reset();
  RoadsChanged();
}

// --- Rows ------------------------------------------------------------------------------

Grid::RowWalker& Grid::Rows(int start, int end) {
  rowWalker.start_ = start;
  rowWalker.end_ = end;
  rowWalker.direction_ = (end > start) - (end < start);
  rowWalker.Reset();
  return rowWalker;
}

void Grid::RowWalker::Reset() {
  // For Rows(5, 8) this is (26, 4), so the first step rolls over to (0, 5).
  current_ = {Columns - 1, start_ - direction_};
  done_ = false;
}

bool Grid::RowWalker::MoveNext() {
  if (done_) return false;
  if (++current_.x < Columns) return true;
  current_.x = 0;
  current_.z += direction_;
  // Multiplying by the direction lets one test serve both ways; when start equals end it reads 0 <
  // 0 and the walk ends at once.
  done_ = !(direction_ * current_.z < direction_ * end_);
  return !done_;
}

Grid::RowWalker::Iterator Grid::RowWalker::begin() {
  Reset();
  MoveNext();
  return Iterator{this};
}

// --- Line ------------------------------------------------------------------------------

Grid::LineWalker& Grid::Line(Point start, Point direction) {
  lineWalker.start_ = start;
  lineWalker.direction_ = direction;
  lineWalker.Reset();
  return lineWalker;
}

void Grid::LineWalker::Reset() {
  current_ = start_ - direction_;
  // The step budget is what ends a line, since it has no end point.
  limit_ = Height;
  done_ = false;
}

bool Grid::LineWalker::MoveNext() {
  if (done_) return false;
  if (--limit_ < 0) {
    done_ = true;
    return false;
  }
  current_ = current_ + direction_;
  return true;
}

Grid::LineWalker::Iterator Grid::LineWalker::begin() {
  Reset();
  MoveNext();
  return Iterator{this};
}

// --- Rectangle -------------------------------------------------------------------------

Grid::RectangleWalker& Grid::Rectangle(Point start, Point end) {
  rectangleWalker.start_ = start;
  rectangleWalker.end_ = end;
  rectangleWalker.direction_ = (end - start).Sign();
  rectangleWalker.Reset();
  return rectangleWalker;
}

Grid::RectangleWalker& Grid::Rectangle2(Point start, Point end) {
  rectangleWalker2.start_ = start;
  rectangleWalker2.end_ = end;
  rectangleWalker2.direction_ = (end - start).Sign();
  rectangleWalker2.Reset();
  return rectangleWalker2;
}

void Grid::RectangleWalker::Reset() {
  current_ = {start_.x - direction_.x, start_.z};
  done_ = false;
}

bool Grid::RectangleWalker::MoveNext() {
  if (done_) return false;
  current_.x += direction_.x;
  if (direction_.x * current_.x < direction_.x * end_.x) return true;
  // Rectangle (2, 0) to (4, 2) gives (2, 0), (3, 0), then returns to column 2 for row 1.
  current_.x = start_.x;
  current_.z += direction_.z;
  done_ = !(direction_.z * current_.z < direction_.z * end_.z);
  return !done_;
}

Grid::RectangleWalker::Iterator Grid::RectangleWalker::begin() {
  Reset();
  MoveNext();
  return Iterator{this};
}
