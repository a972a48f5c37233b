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

namespace {

constexpr const char* Legend =
    "legend: , grass  # pavement  x under a prop  P prop  < > tunnel mouths  S start\n"
    "        road: o pellet  O power pellet  c coin  C big coin  b big pellet  = no pickup\n"
    "        1..5 enemy start (Dumb, Down, Charge, Sleep, Teeth)\n";

bool ParseInt(std::string_view text, int& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

char PickupChar(const Poolable* pickup) {
  if (!pickup) return '=';
  const engine::SceneObject& object = (pickup->Template() ? pickup->Template() : pickup)->GetSceneObject();
  if (object.CompareTag("Pellet")) return 'o';
  if (object.CompareTag("PowerPellet")) return 'O';
  if (object.CompareTag("Coin")) return 'c';
  if (object.CompareTag("BigCoin")) return 'C';
  if (object.CompareTag("BigPellet")) return 'b';
  return '?';
}

const Poolable* TemplateOf(const Poolable* item) { return item && item->Template() ? item->Template() : item; }

}  // namespace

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
  if (last - first + 1 > MaxRows) {
    error = "--dump-rows: at most " + std::to_string(MaxRows) + " rows at a time (got " +
            std::to_string(last - first + 1) + ")";
    return false;
  }
  return true;
}

char RowDump::CellChar(Game& game, int x, int z) {
  const GridCell& cell = game.GetGrid()[Point(x, z)];
  if (cell.enemy) {
    const auto& kinds = game.GetEnemyInfoAsset().Enemies();
    for (std::size_t i = 0; i < kinds.size(); ++i)
      if (&kinds[i] == cell.enemy) return static_cast<char>('1' + i);
  }
  const Poolable* prop = TemplateOf(cell.prop);
  if (prop && prop == game.leftTunnelTemplate) return '<';
  if (prop && prop == game.rightTunnelTemplate) return '>';
  if (prop && prop == game.startCellTemplate) return 'S';
  if (cell.isRoad) return PickupChar(cell.pickup);
  if (prop) return 'P';
  if (cell.isProp) return 'x';
  return cell.group == GridCellGroup::Pavement ? '#' : ',';
}

void RowDump::Write(Game& game, int first, int last, std::ostream& out) {
  RoadLayout& layout = game.Layout();
  // A row is finished once the segment above it has been applied.
  while (layout.ZLength() < last + 2) layout.ApplySegment(layout.NextSegment(), &game);
  out << Legend;
  const SegmentTracker* tracker = game.GetSegmentTracker();
  for (int z = last; z >= first; --z) {
    char line[Grid::Columns + 1];
    for (int x = 0; x < Grid::Columns; ++x) line[x] = CellChar(game, x, z);
    line[Grid::Columns] = '\0';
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
  engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Null);
  engine::Random::InitState(seed);
  engine::Engine engine;
  engine.Time().fixedStep = true;
  Game& game = BuildRunWorld();
  // The session starts (run set-up, spawn chances) but shows nothing: rows keep the
  // enemies that showing them would create.
  game.SetEditing(true);
  engine.StepFrames(1);
  try {
    Write(game, first, last, out);
  } catch (const std::exception& e) {
    err << "zippity: the rows cannot be built: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
