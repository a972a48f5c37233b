#pragma once
// RowDump: a text preview of the street the session builds, for authoring segments and
// checking spawn data without a window. One line per finished row, top row first:
//
//   row |27 cells| segment
//
// with the legend printed above the rows.
#include <cstdint>
#include <iosfwd>
#include <string>

class Game;

struct RowDump {
  /// Parses "A:B" (0 <= A <= B, at most MaxRows rows); false with `error` saying why.
  static bool ParseRange(const std::string& text, int& first, int& last, std::string& error);
  /// Fills `game`'s rows (without showing them) until rows first..last are finished and
  /// writes them, top row first, after the legend. The rows must fit the row ring.
  static void Write(Game& game, int first, int last, std::ostream& out);
  /// The character for one cell (see the legend).
  static char CellChar(Game& game, int x, int z);
  /// The zippity --dump-rows entry: builds the run world of a fresh engine with `seed`,
  /// prints rows `range` and returns the exit code (2 for a bad range).
  static int Run(const std::string& range, std::uint64_t seed, std::ostream& out, std::ostream& err);

  static constexpr int MaxRows = 200;
};
