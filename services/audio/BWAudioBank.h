#pragma once
// BWAudioBank: a sound bank asset. Named groups of clips; a sound is asked for by group
// name and one clip of the group is picked at random. Banks are JSON files under
// assets/audio/Banks/<name>.json:
//
//   { "groups": [ { "name": "coin",
//                   "clips": [ { "clip": "coin", "volume": 0.8, "approved": true } ] } ] }
//
// "clip" is an audio clip resource name (a WAV of the synthesised set); "volume"
// (default 1) multiplies the requested volume; "approved" (default false) is an
// authoring mark that choosing ignores; "pitch" (optional, [min, max], each 0.5..2)
// plays the entry at a random pitch in that range instead of as recorded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

namespace Brindlewick {

class BWAudioBank {
 public:
  struct AudioGroupClip {
    engine::AudioClip* clip = nullptr;
    float volume = 1.0f;
    bool approved = false;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
  };

  class AudioGroup {
   public:
    /// A group with an empty clip list.
    explicit AudioGroup(std::string name);
    std::string name;
    /// Entries live behind pointers so that a found entry stays valid while others change.
    std::vector<std::unique_ptr<AudioGroupClip>> clips;

    /// Appends an entry whose `approved` is `isFinal`.
    AudioGroupClip& AddClip(engine::AudioClip* clip, float volume = 1.0f, bool isFinal = false);
    /// Removes that entry object, searching from the end; false when it is not here.
    bool RemoveClip(const AudioGroupClip* clip);
    /// Unloads every entry's clip data.
    void UnloadClips();
  };

  /// The bank asset `name`, or null (with an error line naming the file and the fault)
  /// when it is missing or broken.
  static std::unique_ptr<BWAudioBank> LoadBank(std::string_view name);
  /// Builds a bank from JSON text; `source` names it in error lines. Null when broken.
  static std::unique_ptr<BWAudioBank> FromJson(std::string_view text, const std::string& source);
  /// Folder of the bank assets, relative to the assets folder.
  static std::string BanksDirectory();

  /// The first group named exactly `name`, or null.
  AudioGroup* FindGroup(std::string_view name);
  /// A uniformly random entry of the group (cosmetic stream); null when the group is
  /// missing or empty.
  AudioGroupClip* GetRandomClip(std::string_view groupName);
  /// Unloads the clip data of every entry of every group.
  void UnloadBank();
  /// Adds a group (code-built banks, tests).
  AudioGroup& AddGroup(std::string name);

  std::vector<std::unique_ptr<AudioGroup>> groups;
};

}  // namespace Brindlewick
