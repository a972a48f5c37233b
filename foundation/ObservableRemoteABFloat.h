#pragma once
// ObservableRemoteABFloat: a remote number that can differ between the A/B test groups
// ("enemy_spawn_increment"). Takes the group's value (or the default) when made and
// again on every settings update, without notifying observers.
#include <string>

#include "foundation/ObservableRemoteValue.h"

class ObservableRemoteABFloat : public ObservableRemoteValue<float> {
 public:
  /// Reads the value at once and logs "Got Remote Value <key>: <value>".
  ObservableRemoteABFloat(std::string key, float defaultValue);
  /// Logs "Updated remote settings" and reads the value again.
  void RemoteSettingsUpdated() override;
};
