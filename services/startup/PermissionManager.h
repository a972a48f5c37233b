#pragma once
// PermissionManager: asks for runtime permissions through the platform's bridge and
// runs the caller's granted or denied callback once the answer is known: at once when
// the permission is already held, otherwise when the application returns to the
// foreground (the permission dialog pauses it while it shows).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class PermissionManager : public engine::Component {
 public:
  static constexpr const char* WRITE_EXTERNAL_STORAGE = "WRITE_EXTERNAL_STORAGE";

  struct PermissionCallback {
    std::string permission;
    std::function<void()> permittedCallback;
    std::function<void()> deniedCallback;
  };

  static bool HasPermission(const std::string& permission);
  static void RequestPermission(const std::string& permission);
  static bool HasRequestedPermission(const std::string& permission);
  /// Held: `onSuccess` at once, nothing kept. Otherwise the request is made and the
  /// callbacks wait for CheckCallbacks.
  static void TryRequestPermission(const std::string& permission, std::function<void()> onSuccess,
                                   std::function<void()> onDenied);
  /// Every waiting request in order: its granted callback if the permission is now
  /// held, else its denied one (each only when set); then none wait.
  static void CheckCallbacks();
  static std::size_t WaitingCount() { return callbacks.size(); }

  /// Back in the foreground: the answers are in.
  void OnApplicationPause(bool paused) override;

 private:
  static inline std::vector<PermissionCallback> callbacks;
};
