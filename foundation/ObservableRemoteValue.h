#pragma once
// ObservableRemoteValue<T>: an observable fed from the remote settings service. It
// listens to the service's settings-updated notification for as long as it lives and
// refreshes its value in RemoteSettingsUpdated. Those refreshes set the value quietly:
// readers take the current value when they need it (a run copies it when it is set up).
#include <string>
#include <utility>

#include "engine/platform/RemoteSettings.h"
#include "foundation/Observable.h"

template <class T>
class ObservableRemoteValue : public Observable<T> {
 public:
  /// Bound to `key` of the remote settings with `defaultValue` when there is none.
  ObservableRemoteValue(std::string key, T defaultValue) { Initialize(std::move(key), std::move(defaultValue)); }
  ~ObservableRemoteValue() override {
    // Settings reset or gone (tests, process exit) took their listeners with them.
    if (listenerId_ != 0 && engine::RemoteSettings::Exists())
      engine::RemoteSettings::Instance().RemoveUpdatedListener(listenerId_);
  }

  /// Stores key and default and subscribes to the settings-updated notification.
  void Initialize(std::string key, T defaultValue) {
    key_ = std::move(key);
    defaultValue_ = std::move(defaultValue);
    if (listenerId_ == 0)
      listenerId_ = engine::RemoteSettings::Instance().AddUpdatedListener([this] { RemoteSettingsUpdated(); });
  }

  /// The service has new settings: take this value's from them.
  virtual void RemoteSettingsUpdated() = 0;

  const std::string& Key() const { return key_; }
  const T& DefaultValue() const { return defaultValue_; }

 private:
  std::string key_;
  T defaultValue_{};
  int listenerId_ = 0;
};
