#pragma once
// TestAdNetwork: the local network testers use. Its "ad" is a full-screen panel the game
// draws itself, never anything fetched from outside: an ad is ready `loadSeconds` after
// Fetch, and while it shows, the game's panel counts `adSeconds` down and reports back
// through Finish (to the end: Completed; closed early: Aborted).
#include <string>
#include <string_view>

#include "engine/platform/AdNetwork.h"

namespace engine {

class TestAdNetwork : public AdNetwork {
 public:
  static constexpr const char* NetworkName = "LocalTest";

  TestAdNetwork(float loadSeconds, float adSeconds);

  const std::string& Name() const override { return name_; }
  AdState State() const override { return state_; }
  void Fetch() override;
  void Update(float realSeconds) override;
  bool Show(std::string_view placement, Listener& listener) override;
  std::string Status() const override;

  /// How long the ad plays before it may count as watched.
  float AdSeconds() const { return adSeconds_; }
  /// The placement of the ad on screen (empty when none shows).
  const std::string& Placement() const { return placement_; }
  /// The game's panel ends the ad that shows: its listener hears `outcome`. Nothing
  /// happens when no ad shows.
  void Finish(AdOutcome outcome, std::string_view message = {});
  /// Ads shown since the network was made.
  int AdsShown() const { return adsShown_; }

 private:
  std::string name_ = NetworkName;
  float loadSeconds_;
  float adSeconds_;
  float loaded_ = 0.0f;
  AdState state_ = AdState::NotLoaded;
  std::string placement_;
  Listener* listener_ = nullptr;
  int adsShown_ = 0;
};

}  // namespace engine
