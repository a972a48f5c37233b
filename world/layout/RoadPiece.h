#pragma once
// RoadPiece: marks a pooled road or ground piece with the shape it shows, so the
// renderer's hook and tools know what to draw. Game logic never reads it.
#include <string>

#include "engine/core/Component.h"
#include "world/GridCellGroup.h"

class Poolable;

class RoadPiece : public engine::Component {
 public:
  /// The piece's name: "Road", "InvalidRoad", or "<Group>.<Shape>" such as "Grass.KerbCorner".
  std::string kind;
  /// Ground it shows (road pieces: Grass).
  GridCellGroup group = GridCellGroup::Grass;
  /// A road piece rather than kerb or ground.
  bool isRoad = false;

  /// The pooled template for the piece `kind` (made and registered on first use).
  static Poolable* TemplateFor(const std::string& kind);
};
