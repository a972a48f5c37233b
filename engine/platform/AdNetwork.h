#pragma once
// AdNetwork: one rewarded-video ad network as the game's ad manager sees it. A network
// loads an ad when asked (Fetch), says when one is ready, plays it for a placement and
// tells its listener how it ended: watched to the end, closed early, or failed.
#include <string>
#include <string_view>

namespace engine {

class AdNetwork {
 public:
  enum class AdState { NotLoaded, Loading, Ready, Showing };
  enum class AdOutcome { Completed, Aborted, Failed };

  /// Hears how a shown ad ended (once per Show that returned true).
  class Listener {
   public:
    virtual void OnAdFinished(AdNetwork& network, AdOutcome outcome, std::string_view message) = 0;

   protected:
    ~Listener() = default;
  };

  virtual ~AdNetwork() = default;

  /// The network's name, as analytics reports it.
  virtual const std::string& Name() const = 0;
  virtual AdState State() const = 0;
  /// Starts loading an ad unless one is loading, ready or showing.
  virtual void Fetch() = 0;
  /// Real time passed (loading goes on while game time is stopped).
  virtual void Update(float realSeconds) = 0;
  /// Plays the ready ad for `placement`; `listener` hears how it ends. False (and the
  /// listener never called) when no ad is ready.
  virtual bool Show(std::string_view placement, Listener& listener) = 0;
  /// A line for testers about what the network is doing.
  virtual std::string Status() const;

  bool IsAdReady() const { return State() == AdState::Ready; }
};

/// The state's name ("not loaded", "loading", "ready", "showing").
const char* AdStateName(AdNetwork::AdState state);

}  // namespace engine
