/*
 * Converts segments between text and cell grids, one character per cell. Load reads a file and
 * passes it to Parse, which splits it into lines, takes header keys until the first row, then
 * checks the row count and widths while turning characters into cells. Write goes the other way
 * through CharacterForCell. Parse errors carry a one-based line and column, so line numbers are
 * kept beside the rows. The row views point into the caller's text, while the returned segment
 * owns its cells and name.
 */
#include "world/segments/SegmentTextLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fmt/format.h"
#include "world/spawn/EnemyKinds.h"
#include "world/spawn/PickupKinds.h"

namespace {

// Off the road a cell holds nothing; the road letters come from the kinds tables: a
// pickup slot's letter, or an enemy kind's letter (a road cell with a pellet where that
// kind may start). The alphabet is documented in assets/Segments/README.md.
constexpr char OffRoadCharacter = '.';

// The result is a view into the same text, which lets Parse work out a value's column by
// subtracting pointers.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Only visible ASCII is quoted, so a space shows as 0x20. The unsigned cast keeps bytes from 0x80
// up at two hex digits.
std::string Describe(char c) {
  if (c >= 0x21 && c < 0x7F) return fmt::format("'{}'", c);
  return fmt::format("0x{:02X}", static_cast<unsigned char>(c));
}

}  // namespace

std::optional<SegmentCell> SegmentTextLoader::CellForCharacter(char c) {
  if (c == OffRoadCharacter) return SegmentCell{false, PickupType::Pellet, EnemyType::None};
  // Pickup letters are looked up before enemy letters, so a letter present in both tables would
  // read as a pickup.
  if (const PickupKindRow* pickup = FindPickupKindByLetter(c)) return SegmentCell{true, pickup->type, EnemyType::None};
  if (const EnemyKindRow* enemy = FindEnemyKindByLetter(c)) return SegmentCell{true, PickupType::Pellet, enemy->type};
  return std::nullopt;
}

char SegmentTextLoader::CharacterForCell(const SegmentCell& cell) {
  if (!cell.isRoad) return OffRoadCharacter;
  // An enemy start always writes as its kind's letter (a road cell with a pellet).
  if (const EnemyKindRow* enemy = FindEnemyKind(cell.enemy)) return enemy->mapLetter;
  if (const PickupKindRow* pickup = FindPickupKind(cell.pickup); pickup && pickup->mapLetter != '\0')
    return pickup->mapLetter;
  // A pickup with no table row or no letter of its own is written as a pellet, so the table must
  // keep a Pellet row.
  return FindPickupKind(PickupType::Pellet)->mapLetter;
}

std::optional<SegmentAsset> SegmentTextLoader::Parse(std::string_view text, const std::string& fileName,
                                                     const std::string& defaultName, std::string& error) {
  auto fail = [&](int line, int column, const std::string& what) {
    error = fmt::format("{}:{}:{}: {}", fileName, line, column, what);
    return std::nullopt;
  };

  std::string name = defaultName;
  // These start empty so that a missing key can be reported after the loop. A repeated key
  // replaces the earlier value.
  std::optional<SegmentTransitionType> lower, upper;
  std::vector<std::string_view> rows;
  std::vector<int> rowLines;

  int lineNumber = 0;
  std::size_t position = 0;
  while (position <= text.size()) {
    std::size_t end = text.find('\n', position);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(position, end - position);
    // Load reads in binary mode, so Windows line ends keep their '\r', which would otherwise count
    // as a 28th cell.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    position = end + 1;
    ++lineNumber;
    // Text that ends in a newline leaves one empty piece after it, which must not be taken as a
    // row.
    if (end == text.size() && line.empty()) break;

    if (rows.empty()) {
      // Header: blank lines, "//" comments and "key: value" lines until the first row.
      std::string_view trimmed = Trim(line);
      if (trimmed.empty() || trimmed.starts_with("//")) continue;
      // A header line is known by its colon. The first other line that is neither blank nor a
      // comment is the top row, and from then on even "lower: Left" would be taken as cells.
      std::size_t colon = line.find(':');
      if (colon != std::string_view::npos) {
        std::string_view key = Trim(line.substr(0, colon));
        std::string_view value = Trim(line.substr(colon + 1));
        // In "lower: Foo" the colon is at index 5 and the value at index 7, so the column is 8.
        // With no value it is 7, just after the colon.
        const int valueColumn = static_cast<int>(value.empty() ? colon + 2 : value.data() - line.data() + 1);
        if (key == "name") {
          if (value.empty()) return fail(lineNumber, valueColumn, "empty segment name");
          name = std::string(value);
        } else if (key == "lower" || key == "upper") {
          auto type = ParseSegmentTransitionType(value);
          if (!type)
            return fail(lineNumber, valueColumn,
                        fmt::format("unknown transition type \"{}\" (Full, Start, Left, Middle or Right)", value));
          (key == "lower" ? lower : upper) = type;
        } else {
          return fail(lineNumber, 1, fmt::format("unknown header key \"{}\" (name, lower or upper)", key));
        }
        continue;
      }
    }
    // A blank line between rows stays in the count: 32 rows with one such gap come to 33 and fail
    // the check after the loop.
    if (!rows.empty() && Trim(line).empty()) {
      // Trailing blank lines end the file; anything after them is an error below.
      rows.push_back(line);
      rowLines.push_back(lineNumber);
      continue;
    }
    rows.push_back(line);
    rowLines.push_back(lineNumber);
  }
  // Drop trailing blank lines.
  while (!rows.empty() && Trim(rows.back()).empty()) {
    rows.pop_back();
    rowLines.pop_back();
  }

  if (!lower) return fail(lineNumber, 1, "missing header line \"lower: <transition type>\"");
  if (!upper) return fail(lineNumber, 1, "missing header line \"upper: <transition type>\"");
  if (static_cast<int>(rows.size()) != SegmentAsset::height) {
    // Points at the last row kept, or at the last line looked at when there were no rows.
    int line = rows.empty() ? lineNumber : rowLines.back();
    return fail(line, 1, fmt::format("expected {} rows of cells, found {}", SegmentAsset::height, rows.size()));
  }

  std::vector<SegmentCell> cells(static_cast<std::size_t>(SegmentAsset::Columns * SegmentAsset::height));
  for (int i = 0; i < SegmentAsset::height; ++i) {
    std::string_view row = rows[i];
    // The column shows where the width goes wrong: a row of 20 cells reports 21, the first missing
    // one, and a row of 30 reports 28, the first extra one.
    if (static_cast<int>(row.size()) != SegmentAsset::Columns)
      return fail(rowLines[i], static_cast<int>(std::min<std::size_t>(row.size(), SegmentAsset::Columns)) + 1,
                  fmt::format("expected {} cells in the row, found {}", SegmentAsset::Columns, row.size()));
    // The top line is the top row.
    int z = SegmentAsset::height - 1 - i;
    for (int x = 0; x < SegmentAsset::Columns; ++x) {
      auto cell = CellForCharacter(row[x]);
      if (!cell) return fail(rowLines[i], x + 1, fmt::format("unknown cell character {}", Describe(row[x])));
      // The first text row has z 31, so its character at x 3 lands in element 31 * 27 + 3 = 840.
      cells[static_cast<std::size_t>(z * SegmentAsset::Columns + x)] = *cell;
    }
  }

  SegmentAsset segment;
  segment.SetCells(std::move(cells));
  segment.SetLowerTransitionType(*lower);
  segment.SetUpperTransitionType(*upper);
  segment.SetName(name);
  return segment;
}

std::optional<SegmentAsset> SegmentTextLoader::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: cannot be read", path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The stem drops folder and extension, so a file called Bend.seg gets the default name "Bend".
  return Parse(text.str(), path, std::filesystem::path(path).stem().string(), error);
}

std::string SegmentTextLoader::Write(const SegmentAsset& segment) {
  std::string text = fmt::format("name: {}\nlower: {}\nupper: {}\n", segment.Name(),
                                 SegmentTransitionTypeName(segment.LowerTransitionType()),
                                 SegmentTransitionTypeName(segment.UpperTransitionType()));
  // Rows go out from the highest z down, matching the flip in Parse that makes the top line the
  // top row.
  for (int z = segment.Rows() - 1; z >= 0; --z) {
    for (int x = 0; x < SegmentAsset::Columns; ++x) text += CharacterForCell(segment[{x, z}]);
    text += '\n';
  }
  return text;
}
