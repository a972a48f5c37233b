#pragma once
// BWAudioExtensions: the volume fade used by all audio code. A fade runs on real time
// (it keeps going while the game is paused) and each source has at most one: a new
// fade replaces the running one, leaving the volume where the old one stopped.
#include <cstdint>

#include "engine/routine/Routines.h"

namespace engine {
class AudioSource;
}

namespace Brindlewick {

/// What a fade does to its source once it has reached the target volume.
enum class AfterFadeAction : std::int32_t { Stop = 0, Pause = 1, Nothing = 2 };

class BWAudioExtensions {
 public:
  /// Ramps the source's volume linearly to `targetVolume` over `time` real seconds,
  /// the first step at once; then applies `action`. `time` <= 0 ends at once.
  static void FadeTo(engine::AudioSource& source, float targetVolume, float time,
                     AfterFadeAction action = AfterFadeAction::Nothing);
  /// Is a fade running on the source.
  static bool IsFading(const engine::AudioSource& source);
  /// Ends the source's running fade where it is (no action is applied).
  static void StopFade(const engine::AudioSource& source);
};

}  // namespace Brindlewick
