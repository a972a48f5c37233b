#pragma once
// Audio data assets: asset name checks and the mixer asset.
#include <string>
#include <string_view>

namespace engine {
class AudioMixer;
}

namespace Brindlewick {

/// Is `name` a plain asset name (no path separators, not empty, no "..")?
bool IsPlainAssetName(std::string_view name);
/// The mixer asset `name` (assets/audio/<name>.json) built in the current engine's audio
/// system. A missing or broken asset is logged and replaced by the standard layout
/// (Master with "Music" and "SoundEffects" and their "Music Volume" and "Sound Effects
/// Volume" parameters), so sound keeps working.
engine::AudioMixer& LoadAudioMixer(const std::string& name);

}  // namespace Brindlewick
