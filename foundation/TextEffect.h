#pragma once
// TextEffect: a self-despawning world-space text label (floating "+1" and score texts);
// the spawner sets its text and colour right after spawning.
#include "foundation/PoolableWithLifetime.h"

namespace engine {
class TextMesh;
}

class TextEffect : public PoolableWithLifetime {
 public:
  void Awake() override;
  /// The label on this object (null when the template has none).
  engine::TextMesh* Text() const { return text; }

 private:
  engine::TextMesh* text = nullptr;
};
