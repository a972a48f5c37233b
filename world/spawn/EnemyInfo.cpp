#include "world/spawn/EnemyInfo.h"

Poolable* EnemyInfo::NextRigTemplate(const Poolable* playerRig) {
  const int n = static_cast<int>(alternateRigTemplates.size());
  if (n == 0) return nullptr;
  // The index survives runs and asset edits; keep it inside the list.
  rigTemplateIndex = ((rigTemplateIndex % n) + n) % n;
  Poolable* rig = alternateRigTemplates[static_cast<std::size_t>(rigTemplateIndex)];
  if (rig == playerRig) {
    // Never look like the player's own car.
    rigTemplateIndex = (rigTemplateIndex + 1) % n;
    rig = alternateRigTemplates[static_cast<std::size_t>(rigTemplateIndex)];
  }
  rigTemplateIndex = (rigTemplateIndex + 1) % n;
  return rig;
}
