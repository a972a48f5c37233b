/*
 * Steps a pretend ad through NotLoaded, Loading, Ready and Showing. Fetch() starts the load,
 * Update() advances it by the time passed in, Show() keeps the listener, and Finish() hands it the
 * outcome. A call that does not fit the current state changes nothing.
 */
#include "engine/platform/TestAdNetwork.h"

#include <cstdio>

namespace engine {

TestAdNetwork::TestAdNetwork(float loadSeconds, float adSeconds)
    : loadSeconds_(loadSeconds > 0.0f ? loadSeconds : 0.0f), adSeconds_(adSeconds > 0.0f ? adSeconds : 0.0f) {}

void TestAdNetwork::Fetch() {
  if (state_ != AdState::NotLoaded) return;
  loaded_ = 0.0f;
  state_ = loadSeconds_ > 0.0f ? AdState::Loading : AdState::Ready;
}

void TestAdNetwork::Update(float realSeconds) {
  if (state_ != AdState::Loading) return;
  loaded_ += realSeconds;
  if (loaded_ >= loadSeconds_) state_ = AdState::Ready;
}

bool TestAdNetwork::Show(std::string_view placement, Listener& listener) {
  if (state_ != AdState::Ready) return false;
  state_ = AdState::Showing;
  placement_ = placement;
  // Only the pointer is kept, so the listener must live until Finish().
  listener_ = &listener;
  ++adsShown_;
  return true;
}

void TestAdNetwork::Finish(AdOutcome outcome, std::string_view message) {
  if (state_ != AdState::Showing || !listener_) return;
  // The ad is used up however it ended: the next one has to load again.
  Listener* listener = listener_;
  // State is reset before the callback, so a listener can call Fetch() from inside OnAdFinished().
  listener_ = nullptr;
  placement_.clear();
  state_ = AdState::NotLoaded;
  listener->OnAdFinished(*this, outcome, message);
}

std::string TestAdNetwork::Status() const {
  if (state_ != AdState::Loading) return AdNetwork::Status();
  char text[48];
  std::snprintf(text, sizeof text, "loading (%.1f of %.1f s)", loaded_, loadSeconds_);
  return text;
}

}  // namespace engine
