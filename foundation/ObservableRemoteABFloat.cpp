/*
 * Reads a float from the A/B remote settings when made and on each update, using the default as
 * fallback.
 */
#include "foundation/ObservableRemoteABFloat.h"

#include "foundation/BWLog.h"

ObservableRemoteABFloat::ObservableRemoteABFloat(std::string key, float defaultValue)
    : ObservableRemoteValue<float>(std::move(key), defaultValue) {
  // The base constructor only stores key and default and subscribes, so the first read happens
  // here.
  SetValueWithoutNotify(engine::RemoteSettings::Instance().ABFloat(Key(), DefaultValue()));
  Brindlewick::BWLog::LogFormat("Got Remote Value {0}: {1}", Key(), Value());
}

void ObservableRemoteABFloat::RemoteSettingsUpdated() {
  Brindlewick::BWLog::Log("Updated remote settings");
  SetValueWithoutNotify(engine::RemoteSettings::Instance().ABFloat(Key(), DefaultValue()));
}
