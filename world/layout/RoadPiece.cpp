#include "world/layout/RoadPiece.h"

#include "engine/core/SceneObject.h"
#include "foundation/Poolable.h"
#include "world/WorldTemplates.h"

namespace {

// Copies kept ready: road and plain ground cover most of the shown rows, kerbs the rest.
int PrewarmFor(const std::string& kind) {
  if (kind == "Road") return 400;
  // Enough for the busiest band of shown rows measured in long autopilot runs, so a run
  // never has to make a new piece after the start.
  if (kind.ends_with(".Ground")) return 340;
  if (kind.ends_with(".KerbEdge") || kind.ends_with(".KerbStrip")) return 280;
  if (kind.ends_with(".KerbCorner")) return 80;
  return 40;
}

}  // namespace

Poolable* RoadPiece::TemplateFor(const std::string& kind) {
  if (kind.empty()) return nullptr;
  return WorldTemplates::Register(kind, [kind](engine::SceneObject& object) {
    object.AddComponent<Poolable>().prewarmAmount = PrewarmFor(kind);
    RoadPiece& piece = object.AddComponent<RoadPiece>();
    piece.kind = kind;
    piece.isRoad = kind == "Road" || kind == "InvalidRoad";
    piece.group = kind.starts_with("Pavement.") ? GridCellGroup::Pavement : GridCellGroup::Grass;
  });
}
