#include "foundation/ObservableRemoteABFloat.h"

#include "engine/core/Log.h"

ObservableRemoteABFloat::ObservableRemoteABFloat(std::string key, float defaultValue)
    : ObservableRemoteValue<float>(std::move(key), defaultValue) {
  SetValueWithoutNotify(engine::RemoteSettings::Instance().ABFloat(Key(), DefaultValue()));
  engine::Log::Info("[ObservableRemoteABFloat] Got Remote Value " + Key() + ": " + ToString());
}

void ObservableRemoteABFloat::RemoteSettingsUpdated() {
  engine::Log::Info("[ObservableRemoteABFloat] Updated remote settings");
  SetValueWithoutNotify(engine::RemoteSettings::Instance().ABFloat(Key(), DefaultValue()));
}
