/*
 * Passes permission questions to the platform bridge and keeps callers' callbacks in a static list
 * until an answer can be read. TryRequestPermission adds to the list, and a resume empties it
 * through CheckCallbacks.
 */
#include "services/startup/PermissionManager.h"

#include "engine/platform/PermissionBridge.h"

bool PermissionManager::HasPermission(const std::string& permission) {
  return engine::PermissionBridge::Instance().CheckPermission(permission);
}

void PermissionManager::RequestPermission(const std::string& permission) {
  engine::PermissionBridge::Instance().RequestPermission(permission);
}

bool PermissionManager::HasRequestedPermission(const std::string& permission) {
  return engine::PermissionBridge::Instance().HasRequestedPermission(permission);
}

void PermissionManager::TryRequestPermission(const std::string& permission, std::function<void()> onSuccess,
                                             std::function<void()> onDenied) {
  if (HasPermission(permission)) {
    if (onSuccess) onSuccess();
    return;
  }
  // Queued before the request goes out, so the entry is already waiting whenever the application
  // resumes.
  callbacks.push_back({permission, std::move(onSuccess), std::move(onDenied)});
  RequestPermission(permission);
}

void PermissionManager::CheckCallbacks() {
  // Taken first: a callback may ask for another permission.
  std::vector<PermissionCallback> waiting;
  // The shared list is now empty; a request made inside a callback lands there for the next check,
  // without disturbing this loop.
  waiting.swap(callbacks);
  for (PermissionCallback& c : waiting) {
    if (HasPermission(c.permission)) {
      if (c.permittedCallback) c.permittedCallback();
    } else if (c.deniedCallback) {
      c.deniedCallback();
    }
  }
}

void PermissionManager::OnApplicationPause(bool paused) {
  if (!paused) CheckCallbacks();
}
