/*
 * Gives ad states their readable names; the default Status() is simply the name of whatever
 * State() returns at the time of the call.
 */
#include "engine/platform/AdNetwork.h"

namespace engine {

std::string AdNetwork::Status() const { return AdStateName(State()); }

const char* AdStateName(AdNetwork::AdState state) {
  switch (state) {
    case AdNetwork::AdState::NotLoaded: return "not loaded";
    case AdNetwork::AdState::Loading: return "loading";
    case AdNetwork::AdState::Ready: return "ready";
    case AdNetwork::AdState::Showing: return "showing";
  }
  return "?";
}

}  // namespace engine
