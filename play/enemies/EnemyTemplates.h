#pragma once
// EnemyTemplates: the pooled enemy car templates, one per row of kEnemyKinds
// (world/spawn/EnemyKinds.h), each with its kind's behaviour, collider, tag, layer and
// the tuning its entry in the enemy info asset gives (speed, charge cooldown, sleep
// settings). They are registered under the rows' template names, so the session finds
// them by the names its enemy info uses.
#include <string>

#include "foundation/AssetFolder.h"

struct EnemyTemplates {
  /// Registers one template per enemy kind, tuned from the enemy info asset at
  /// `enemyInfoPath` (an unreadable one is logged and the cars drive on defaults). A
  /// template already registered under a name is kept. A kind without a behaviour is
  /// logged as an error naming it; returns how many there were (0 when all is well).
  /// Call once, before the session assigns its world content.
  static int Register(const std::string& enemyInfoPath = AssetFolder("EnemyInfo/EnemyInfo.json"));
};
