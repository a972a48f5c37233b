/*
 * Relays frame and pause calls to the ad service, using unscaled time because ads stop game time.
 */
#include "services/ads/BWAdManagerHost.h"

#include "engine/core/Time.h"
#include "services/ads/BWAdManager.h"

namespace Brindlewick {

void BWAdManagerHost::Update() { BWAdManager::Update(engine::Time::UnscaledDeltaTime()); }

void BWAdManagerHost::OnApplicationPause(bool paused) { BWAdManager::OnApplicationPause(paused); }

}  // namespace Brindlewick
