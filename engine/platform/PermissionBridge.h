#pragma once
// PermissionBridge: the platform's runtime permissions (on a phone, the system's
// permission dialog). The desktop has no such dialog: its bridge grants every
// permission at once. Tests put a fake one in its place.
#include <memory>
#include <string>

namespace engine {

class PermissionBridge {
 public:
  virtual ~PermissionBridge() = default;
  /// Does the application hold `permission` now.
  virtual bool CheckPermission(const std::string& permission) = 0;
  /// Asks the player (the application is paused while the dialog shows).
  virtual void RequestPermission(const std::string& permission) = 0;
  /// Has the application asked for `permission` before.
  virtual bool HasRequestedPermission(const std::string& permission) = 0;

  /// The bridge in use (the desktop one unless another was set).
  static PermissionBridge& Instance();
  /// Puts `bridge` in place; null: the desktop one again.
  static void Use(std::unique_ptr<PermissionBridge> bridge);
};

/// Grants everything: a desktop application needs no runtime permissions.
class DesktopPermissionBridge : public PermissionBridge {
 public:
  bool CheckPermission(const std::string&) override { return true; }
  void RequestPermission(const std::string&) override {}
  bool HasRequestedPermission(const std::string&) override { return true; }
};

}  // namespace engine
