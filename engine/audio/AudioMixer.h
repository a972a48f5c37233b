#pragma once
// AudioMixer: a tree of groups under "Master", each with a volume in decibels, and
// named exposed parameters that set a group's volume from code.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup {
 public:
  /// A group under `parent` (null for the master group).
  AudioMixerGroup(std::string name, AudioMixerGroup* parent);
  /// The group's own name ("Music").
  const std::string& Name() const { return name_; }
  /// "Master/Music" style path from the root.
  const std::string& Path() const { return path_; }
  /// The group this one feeds (null for the master group).
  AudioMixerGroup* Parent() const { return parent_; }
  /// The group's own level in decibels (0 = unchanged, -80 = silent).
  float VolumeDb() const { return volumeDb_; }
  /// Clamped to -80..20 dB.
  void SetVolumeDb(float db);
  /// Linear gain of this group and every ancestor together.
  float EffectiveGain() const;

 private:
  std::string name_;
  std::string path_;
  AudioMixerGroup* parent_;
  float volumeDb_ = 0.0f;
};

class AudioMixer {
 public:
  static constexpr float MinVolumeDb = -80.0f;
  static constexpr float MaxVolumeDb = 20.0f;

  /// A mixer holding only its "Master" group.
  explicit AudioMixer(std::string name);
  /// The mixer's asset name ("BW_AudioMixer").
  const std::string& Name() const { return name_; }
  /// The root group every other group feeds.
  AudioMixerGroup& Master() { return *groups_.front(); }

  /// Adds a group under `parent` (the master group when null).
  AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  /// Every group whose path contains `subPath`, in creation order.
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
  /// Makes `parameter` set the volume of `group`.
  void ExposeVolume(std::string parameter, AudioMixerGroup& group);
  /// Sets an exposed parameter in decibels (clamped to -80..20); false for an unknown name.
  bool SetFloat(std::string_view parameter, float db);
  /// Reads an exposed parameter; false for an unknown name.
  bool GetFloat(std::string_view parameter, float& db) const;

  /// Decibels to linear gain; -80 dB and below give exactly 0.
  static float DbToGain(float db);

 private:
  AudioMixerGroup* Exposed(std::string_view parameter) const;
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::pair<std::string, AudioMixerGroup*>> exposed_;
};

}  // namespace engine
