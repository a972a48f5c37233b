/*
 * Builds the run world without showing it and prints its rows as text, one character per cell. Run
 * checks the range, sets up a seeded engine and hands the game to Write, which extends the road
 * layout far enough and then asks CellChar about each cell. The letters for pickups and enemies
 * come from the same tables as the legend, so the two agree.
 */
#include "app/RowDump.h"

#include <charconv>
#include <ostream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "foundation/Poolable.h"
#include "scenes/RunWorldScene.h"
#include "world/Game.h"
#include "world/scenery/SegmentTracker.h"
#include "world/spawn/EnemyKinds.h"
#include "world/spawn/PickupKinds.h"

namespace {

// The legend's pickup and enemy letters come from the kinds tables.
std::string Legend() {
  std::string legend =
      "legend: , grass  # pavement  x under a prop  P prop  < > tunnel mouths  S start\n        road:";
  for (const PickupKindRow& row : kPickupKinds)
    legend += std::string("  ") + row.dumpLetter + " " +
              (row.reportName.empty() ? "no pickup" : std::string(row.reportName));
  legend += "\n        enemy starts:";
  for (const EnemyKindRow& row : kEnemyKinds)
    legend += std::string("  ") + row.mapLetter + " " + std::string(row.name);
  return legend + "\n";
}

// The whole text must be a number: from_chars takes no leading space or plus sign, and anything
// left over, as in "12a", fails the comparison with the end.
bool ParseInt(std::string_view text, int& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A cell without a pickup uses the letter of the None row; a kind that has no row shows as '?'.
char PickupChar(const GridCell& cell) {
  const PickupKindRow* row = cell.pickup ? FindPickupKind(cell.pickupKind) : FindPickupKind(PickupType::None);
  return row ? row->dumpLetter : '?';
}

// Leads a placed item back to its template, so it can be compared by pointer with the game's
// templates. An item without one stands for itself, and null stays null.
const Poolable* TemplateOf(const Poolable* item) { return item && item->Template() ? item->Template() : item; }

}  // namespace

// Splits at the first colon, so "0:63:1" fails on its second part. `first` and `last` may already
// be changed when this returns false.
bool RowDump::ParseRange(const std::string& text, int& first, int& last, std::string& error) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || !ParseInt(std::string_view(text).substr(0, colon), first) ||
      !ParseInt(std::string_view(text).substr(colon + 1), last)) {
    error = "--dump-rows expects A:B with two row numbers, e.g. 0:63 (got \"" + text + "\")";
    return false;
  }
  if (first < 0 || last < first) {
    error = "--dump-rows: rows must satisfy 0 <= A <= B (got " + text + ")";
    return false;
  }
  // Both ends count: 0:199 is 200 rows and passes, 0:200 is 201 and is refused.
  if (last - first + 1 > MaxRows) {
    error = "--dump-rows: at most " + std::to_string(MaxRows) + " rows at a time (got " +
            std::to_string(last - first + 1) + ")";
    return false;
  }
  return true;
}

// The first match wins, so the order of the tests decides what hides what: an enemy covers
// everything, and tunnel mouths and the start show even on road cells, where other props do not.
char RowDump::CellChar(Game& game, int x, int z) {
  const GridCell& cell = game.GetGrid()[Point(x, z)];
  if (cell.enemy) {
    const auto& kinds = game.Placement().GetEnemyInfoAsset().Enemies();
    // The position in the enemy asset picks the row of kEnemyKinds, so both lists must keep the
    // same order. An enemy not found there falls through to the tests below.
    for (std::size_t i = 0; i < kinds.size(); ++i)
      if (&kinds[i] == cell.enemy) return kEnemyKinds[i].mapLetter;
  }
  const Poolable* prop = TemplateOf(cell.prop);
  if (prop && prop == game.leftTunnelTemplate) return '<';
  if (prop && prop == game.rightTunnelTemplate) return '>';
  if (prop && prop == game.startCellTemplate) return 'S';
  if (cell.isRoad) return PickupChar(cell);
  if (prop) return 'P';
  if (cell.isProp) return 'x';
  return cell.group == GridCellGroup::Pavement ? '#' : ',';
}

void RowDump::Write(Game& game, int first, int last, std::ostream& out) {
  // Rows up to 63 need ZLength() to reach 65, so segments are added until it does.
  RoadLayout& layout = game.Layout();
  // A row is finished once the segment above it has been applied.
  while (layout.ZLength() < last + 2) layout.ApplySegment(layout.NextSegment(), &game);
  out << Legend();
  const SegmentTracker* tracker = game.GetSegmentTracker();
  for (int z = last; z >= first; --z) {
    char line[Grid::Columns + 1];
    for (int x = 0; x < Grid::Columns; ++x) line[x] = CellChar(game, x, z);
    line[Grid::Columns] = '\0';
    // The width applies only to the next output, the row number, which keeps the left bars
    // aligned.
    out.width(6);
    out << z << " |" << line << "|";
    if (tracker) {
      std::string_view name = tracker->GetSegmentAtPosition(z);
      if (!name.empty()) out << ' ' << name;
    }
    out << '\n';
  }
}

int RowDump::Run(const std::string& range, std::uint64_t seed, std::ostream& out, std::ostream& err) {
  int first = 0, last = 0;
  std::string error;
  if (!ParseRange(range, first, last, error)) {
    err << "zippity: " << error << "\n";
    return 2;
  }
  // The backend and the seed are set before the engine and the world exist, so building them
  // already uses both.
  engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Null);
  engine::Random::InitState(seed);
  engine::Engine engine;
  engine.Time().fixedStep = true;
  Game& game = BuildRunWorld();
  // The session starts (run set-up, spawn chances) but shows nothing: rows keep the
  // enemies that showing them would create.
  game.SetEditing(true);
  engine.StepFrames(1);
  // An exception while filling or printing the rows becomes exit code 1; a bad range has already
  // returned 2.
  try {
    Write(game, first, last, out);
  } catch (const std::exception& e) {
    err << "zippity: the rows cannot be built: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
