/*
 * Owns the one permission bridge: Instance makes the desktop one when none is set, and Use
 * replaces it, ending earlier references.
 */
#include "engine/platform/PermissionBridge.h"

namespace engine {
namespace {
std::unique_ptr<PermissionBridge> g_bridge;
}

PermissionBridge& PermissionBridge::Instance() {
  if (!g_bridge) g_bridge = std::make_unique<DesktopPermissionBridge>();
  return *g_bridge;
}

void PermissionBridge::Use(std::unique_ptr<PermissionBridge> bridge) { g_bridge = std::move(bridge); }

}  // namespace engine
