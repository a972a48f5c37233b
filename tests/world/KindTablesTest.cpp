// The enemy kind and pickup tables against their enumerations, and the readers of the
// segment text that take their letters from them.
#include <gtest/gtest.h>

#include <set>

#include "foundation/Enum.h"
#include "world/segments/SegmentTextLoader.h"
#include "world/spawn/EnemyKinds.h"
#include "world/spawn/PickupKinds.h"

namespace {

// Counts all matching rows instead of stopping at the first, so a doubled row shows up as 2 and a
// forgotten one as 0.
template <class Table, class Value>
int RowsOf(const Table& table, Value value) {
  int rows = 0;
  for (const auto& row : table) rows += row.type == value;
  return rows;
}

}  // namespace

TEST(KindTables, EveryEnumValueHasExactlyOneRow) {
  for (EnemyType type : Enum<EnemyType>::Values()) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_EQ(RowsOf(kEnemyKinds, type), type == EnemyType::None ? 0 : 1);
  }
  for (PickupType type : Enum<PickupType>::Values()) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_EQ(RowsOf(kPickupKinds, type), 1);
  }
  // One set serves both tables, so an enemy and a pickup may not share a name either.
  std::set<std::string_view> names;
  for (const EnemyKindRow& row : kEnemyKinds) EXPECT_TRUE(names.insert(row.name).second) << row.name;
  for (const PickupKindRow& row : kPickupKinds) EXPECT_TRUE(names.insert(row.name).second) << row.name;
}

TEST(KindTables, TheSegmentTextReadsAndWritesTheTablesLetters) {
  // Starts with the character for a cell without road, so no kind can claim it. Letters must be
  // unique across both tables, since a single character has to name one cell.
  std::set<char> letters{'.'};
  for (const EnemyKindRow& row : kEnemyKinds) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(letters.insert(row.mapLetter).second) << "letter used twice";
    // An enemy letter stands for a whole cell: road, with a pellet under the enemy.
    const SegmentCell cell{true, PickupType::Pellet, row.type};
    EXPECT_EQ(SegmentTextLoader::CellForCharacter(row.mapLetter), cell);
    EXPECT_EQ(SegmentTextLoader::CharacterForCell(cell), row.mapLetter);
  }
  for (const PickupKindRow& row : kPickupKinds) {
    SCOPED_TRACE(row.name);
    // Skipped before the insert, because several rows without a letter would otherwise count as
    // duplicates of each other.
    if (row.mapLetter == '\0') continue;  // made only by placement
    EXPECT_TRUE(letters.insert(row.mapLetter).second) << "letter used twice";
    const SegmentCell cell{true, row.type, EnemyType::None};
    EXPECT_EQ(SegmentTextLoader::CellForCharacter(row.mapLetter), cell);
    EXPECT_EQ(SegmentTextLoader::CharacterForCell(cell), row.mapLetter);
  }
  // Kinds only placement makes have no letter, and a segment cannot name them.
  EXPECT_FALSE(SegmentTextLoader::CellForCharacter('c'));
  // Without road the pickup is not written at all, so the Powerup here is lost in the text.
  EXPECT_EQ(SegmentTextLoader::CharacterForCell({false, PickupType::Powerup, EnemyType::None}), '.');
}
