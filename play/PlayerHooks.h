#pragma once
// PlayerHooks: the calls the player's car makes into systems written elsewhere (analytics).
// Each is empty until its owner plugs itself in; the run plays the same either way.
#include <functional>
#include <string_view>

struct PlayerHooks {
  /// The round-end analytics event: why the run ended (the tag of what hit the car), the
  /// row reached, the final score and the segment at that row.
  std::function<void(std::string_view reason, int distance, int score, std::string_view segment)> roundEnd;

  /// The hooks of the running game.
  static PlayerHooks& Get();
};
