/*
 * Runs the rewarded-ad service on one shared State: the networks, the host object that ticks them,
 * and the record of the ad now playing. A show request passes the checks in ShowAdFrom, then Start
 * records the caller's callbacks, stops time and sound and hands the network a listener. The
 * network reports the end to that listener, which undoes the stop, runs the one callback that fits
 * the outcome and asks for new ads. The playing record must be set before a network is told to
 * show, since the listener ignores networks that are not in it.
 */
#include "services/ads/BWAdManager.h"

#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/DebugOverlay.h"
#include "foundation/BWLog.h"
#include "services/ads/AdSettings.h"
#include "services/ads/AdTestSuite.h"
#include "services/ads/BWAdManagerHost.h"
#include "services/analytics/BWAnalytics.h"
#include "services/audio/BWAudioManager.h"

namespace Brindlewick {
namespace {

constexpr const char* NoAdMessage = "No ad is ready to show";

// The ad that plays, with what its caller asked to hear.
struct Playing {
  // Null means that no ad is playing; IsShowingAd and the listener both rely on this. The networks
  // are owned by State::modules.
  engine::AdNetwork* network = nullptr;
  std::string placement;
  BWAdManager::Success success;
  BWAdManager::Failure failure;
  BWAdManager::Abort abort;
  float timeScale = 1.0f;  // put back when the ad ends
};

// Hears how the playing ad ended, for the static service.
class Finished : public engine::AdNetwork::Listener {
 public:
  void OnAdFinished(engine::AdNetwork& network, engine::AdNetwork::AdOutcome outcome,
                    std::string_view message) override;
};

struct State {
  std::vector<std::unique_ptr<engine::AdNetwork>> modules;
  engine::Handle<BWAdManagerHost> host;
  bool initialized = false;
  bool enabled = true;
  Playing playing;
  Finished finished;
  Handler<engine::TestAdNetwork&> onShowTestAd;
};

State& S() {
  static State s;
  return s;
}

// Asks only networks in the NotLoaded state, so it can be called every frame without disturbing
// one that is loading, ready or playing.
void FetchMissing() {
  for (auto& m : S().modules)
    if (m->State() == engine::AdNetwork::AdState::NotLoaded) m->Fetch();
}

void Fail(const BWAdManager::Failure& failure, std::string_view message) {
  BWLog::LogWarning(std::string("No ad shown: ") + std::string(message));
  if (failure) failure(message);
}

// Expects the caller to have checked that no ad is playing and that this network has one ready; it
// overwrites the playing record without looking.
void Start(engine::AdNetwork& network, std::string_view placement, BWAdManager::Success success,
           BWAdManager::Failure failure, BWAdManager::Abort abort) {
  State& s = S();
  Playing& p = s.playing;
  // The placement is copied because the view may not outlive this call, and the time scale is read
  // here, before the next step sets it to zero.
  p = Playing{&network,           std::string(placement), std::move(success),
              std::move(failure), std::move(abort),       engine::Time::TimeScale()};
  // Before the network hears of it: a network may end its ad at once.
  engine::Time::SetTimeScale(0.0f);
  BWAudioManager::PauseAll();
  engine::DebugOverlay::SuspendGraph();  // the ad covers the whole game
  if (!network.Show(placement, s.finished)) {
    // A refused show takes the normal ending, so time, sound and graph come back and the caller
    // hears a failure. If the network has already reported the end itself, the record is empty and
    // this call does nothing.
    s.finished.OnAdFinished(network, engine::AdNetwork::AdOutcome::Failed, NoAdMessage);
    return;
  }
  // Reached only once the network has accepted, so a refused ad sends no start event.
  BWAnalytics::AdStart(placement, network.Name());
  if (auto* test = dynamic_cast<engine::TestAdNetwork*>(&network)) {
    if (s.onShowTestAd.HasListeners()) s.onShowTestAd.Invoke(*test);
    else test->Finish(engine::AdNetwork::AdOutcome::Failed, "No screen can show the test ad");
  }
}

void Finished::OnAdFinished(engine::AdNetwork& network, engine::AdNetwork::AdOutcome outcome,
                            std::string_view message) {
  State& s = S();
  // A second report of the same ad also stops here, because the first one emptied the record.
  if (s.playing.network != &network) return;  // not the ad this service started
  // The record is taken out and reset before any callback runs, so a callback sees no ad playing
  // and may start the next one. The reset is needed because moving leaves the raw network pointer
  // in place.
  Playing done = std::move(s.playing);
  s.playing = Playing{};
  // Time and sound come back before the caller hears how it went.
  engine::Time::SetTimeScale(done.timeScale);
  BWAudioManager::ResumeAll();
  engine::DebugOverlay::ResumeGraph();
  switch (outcome) {
    case engine::AdNetwork::AdOutcome::Completed:
      BWAnalytics::AdComplete(done.placement, network.Name());
      if (done.success) done.success();
      break;
    case engine::AdNetwork::AdOutcome::Aborted:
      if (done.abort) done.abort();
      break;
    case engine::AdNetwork::AdOutcome::Failed: Fail(done.failure, message.empty() ? NoAdMessage : message); break;
  }
  // Read after the callback, so a caller that switches the service off there gets no new fetch.
  if (s.enabled) FetchMissing();
}

}  // namespace

void BWAdManager::Init() {
  State& s = S();
  // The flag stays true when the host object is destroyed, so the handle is tested too; Init then
  // builds the service again.
  if (s.initialized && s.host) return;
  // Clears what an earlier run left; otherwise a second test network would be appended to the old
  // list.
  Shutdown();
  const AdSettings settings = AdSettings::Load();
  s.enabled = settings.enabled;
  s.modules.push_back(std::make_unique<engine::TestAdNetwork>(settings.testLoadSeconds, settings.testAdSeconds));
  engine::SceneObject& object = engine::SceneObject::Create("BWAdManager");
  s.host = engine::Handle<BWAdManagerHost>(&object.AddComponent<BWAdManagerHost>());
  engine::SceneObject::DontDestroyOnLoad(object);
  s.initialized = true;
  if (s.enabled) FetchMissing();
  BWLog::Log("BWAdManager loaded. " + std::to_string(s.modules.size()) + " ad networks", "green");
}

// Callbacks of an ad still playing are dropped without being called. Listeners of OnShowTestAd are
// kept, so a screen that subscribed before Init, which calls this, stays subscribed.
void BWAdManager::Shutdown() {
  State& s = S();
  AdTestSuite::Close();
  // Emptied before the networks are destroyed, as it points to one of them.
  s.playing = Playing{};
  s.modules.clear();
  s.host.Reset();
  s.initialized = false;
  s.enabled = true;
}

bool BWAdManager::IsInitialized() { return S().initialized; }

// A null module is ignored. While the service is enabled the new network is asked for an ad at
// once.
void BWAdManager::AddModule(std::unique_ptr<engine::AdNetwork> module) {
  if (!module) return;
  S().modules.push_back(std::move(module));
  if (S().enabled) FetchMissing();
}

const std::vector<std::unique_ptr<engine::AdNetwork>>& BWAdManager::Modules() { return S().modules; }

bool BWAdManager::Enabled() { return S().enabled; }

void BWAdManager::SetEnabled(bool enabled) {
  S().enabled = enabled;
  if (enabled) FetchMissing();
}

bool BWAdManager::IsAdAvailable() {
  for (auto& m : S().modules)
    if (m->IsAdReady()) return true;
  return false;
}

bool BWAdManager::IsShowingAd() { return S().playing.network != nullptr; }

void BWAdManager::ShowAd(std::string_view placement, Success success, Failure failure, Abort abort) {
  State& s = S();
  if (IsShowingAd()) return Fail(failure, "An ad is already playing");
  // List order is the priority: the first network with a ready ad wins, whatever the later ones
  // hold.
  for (std::size_t i = 0; i < s.modules.size(); ++i)
    if (s.modules[i]->IsAdReady())
      return ShowAdFrom(i, placement, std::move(success), std::move(failure), std::move(abort));
  Fail(failure, s.modules.empty() ? "There is no ad network" : NoAdMessage);
  // The request found nothing, so networks without an ad are asked again for the next one.
  if (s.enabled) FetchMissing();
}

void BWAdManager::ShowAdFrom(std::size_t index, std::string_view placement, Success success, Failure failure,
                             Abort abort) {
  State& s = S();
  // Checked here as well as in ShowAd, since the test window calls this method directly. Each
  // refusal comes before Start, so time and sound are untouched.
  if (IsShowingAd()) return Fail(failure, "An ad is already playing");
  if (index >= s.modules.size()) return Fail(failure, "There is no ad network " + std::to_string(index));
  engine::AdNetwork& network = *s.modules[index];
  if (!network.IsAdReady()) return Fail(failure, network.Name() + " has no ad ready (" + network.Status() + ")");
  Start(network, placement, std::move(success), std::move(failure), std::move(abort));
}

void BWAdManager::OpenTestSuite(std::size_t providerIndex) { AdTestSuite::Open(providerIndex); }
bool BWAdManager::IsTestSuiteOpen() { return AdTestSuite::IsOpen(); }
void BWAdManager::CloseTestSuite() { AdTestSuite::Close(); }

void BWAdManager::Update(float realSeconds) {
  State& s = S();
  // Networks are ticked even while the service is disabled, so an ad already loading or playing
  // carries on; only new fetches stop.
  for (auto& m : s.modules) m->Update(realSeconds);
  if (s.enabled) FetchMissing();
}

void BWAdManager::OnApplicationPause(bool paused) {
  if (!paused && S().enabled) FetchMissing();
}

Handler<engine::TestAdNetwork&>& BWAdManager::OnShowTestAd() { return S().onShowTestAd; }

}  // namespace Brindlewick
