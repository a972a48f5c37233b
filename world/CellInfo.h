#pragma once

#include "engine/core/Component.h"

class GridCell;

// Traces a shown piece back to its grid cell (for inspection; the run does not read it).
class CellInfo : public engine::Component {
 public:
  GridCell* cell = nullptr;
};
