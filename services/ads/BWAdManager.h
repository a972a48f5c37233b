#pragma once
// BWAdManager: the rewarded-video ad service, static, over a list of ad-network modules
// (engine::AdNetwork). Init, before the first scene, adds the one network the game ships:
// the local test network, whose ad is a panel of the game's own. While the service is
// enabled every network without an ad fetches one, and again when the application comes
// back from the background.
//
// ShowAd plays the first ready ad for a placement: game time stops and all audio pauses
// while it plays, and both come back before its callback runs: success when it was
// watched to the end, abort when it was closed early, failure (with a message) when it
// could not play; with no ad ready, failure at once. Analytics hears "ad_start" as it
// begins and "ad_complete" when it was watched.
//
// Nothing in normal play offers an ad: only the testers' menu calls ShowAd.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AdNetwork.h"
#include "engine/platform/TestAdNetwork.h"
#include "foundation/Handler.h"

namespace Brindlewick {

class BWAdManager {
 public:
  using Success = std::function<void()>;
  using Failure = std::function<void(std::string_view message)>;
  using Abort = std::function<void()>;

  /// Start-up: the settings, the test network and the object that ticks the networks
  /// (persistent). Does nothing while that object exists.
  static void Init();
  /// Drops every network and waiting callback (tests start each case from here).
  static void Shutdown();
  static bool IsInitialized();

  /// Appends a network (tests add their own).
  static void AddModule(std::unique_ptr<engine::AdNetwork> module);
  static const std::vector<std::unique_ptr<engine::AdNetwork>>& Modules();

  /// While enabled, networks without an ad fetch one.
  static bool Enabled();
  static void SetEnabled(bool enabled);
  /// Is an ad ready on some network.
  static bool IsAdAvailable();
  /// Is an ad playing now.
  static bool IsShowingAd();

  /// Plays the first ready ad for `placement` (see above). Any callback may be empty.
  static void ShowAd(std::string_view placement, Success success, Failure failure, Abort abort);
  /// The same on the network at `index` only (the test suite's buttons).
  static void ShowAdFrom(std::size_t index, std::string_view placement, Success success, Failure failure, Abort abort);
  /// Opens the test suite of the network at `providerIndex`: a debug window listing the
  /// networks, what each is doing, and buttons to fetch and to show an ad. Needs the
  /// debug overlay (the log says so without it).
  static void OpenTestSuite(std::size_t providerIndex);
  static bool IsTestSuiteOpen();
  static void CloseTestSuite();

  /// Real time passes: networks load (run every frame by the manager's object).
  static void Update(float realSeconds);
  /// The application went to (true) or came back from (false) the background.
  static void OnApplicationPause(bool paused);

  /// A test network's ad starts: the screen that shows it subscribes, and ends the ad
  /// through TestAdNetwork::Finish. With no listener the ad fails at once.
  static Handler<engine::TestAdNetwork&>& OnShowTestAd();
};

}  // namespace Brindlewick
