/*
 * Turns decibel levels set on a tree of groups into one linear gain per group. The mixer owns the
 * groups; parent links and exposed parameters are plain pointers, which stay good as groups are
 * added because each group is its own heap object. SetFloat looks its group up by name and stores
 * the level there; no gain is cached, so the next EffectiveGain call sees the change.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// path_ is built from name_, so name_ must stay declared before path_ in the class.
AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixerGroup* parent)
    : name_(std::move(name)), path_(parent ? parent->Path() + "/" + name_ : name_), parent_(parent) {}

void AudioMixerGroup::SetVolumeDb(float db) {
  volumeDb_ = std::clamp(db, AudioMixer::MinVolumeDb, AudioMixer::MaxVolumeDb);
}

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  // One group at -80 dB anywhere up the chain makes the product 0; two at -20 dB give 0.1 * 0.1 =
  // 0.01.
  for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= AudioMixer::DbToGain(g->volumeDb_);
  return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  groups_.push_back(std::make_unique<AudioMixerGroup>("Master", nullptr));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
  groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), parent ? parent : &Master()));
  return *groups_.back();
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroup*> out;
  // A plain substring test: "Music" also finds "Master/MusicLow" and all groups below
  // "Master/Music".
  for (const auto& g : groups_)
    if (g->Path().find(subPath) != std::string::npos) out.push_back(g.get());
  return out;
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup& group) {
  for (auto& entry : exposed_)
    if (entry.first == parameter) {
      entry.second = &group;
      return;
    }
  exposed_.emplace_back(std::move(parameter), &group);
}

AudioMixerGroup* AudioMixer::Exposed(std::string_view parameter) const {
  for (const auto& entry : exposed_)
    if (entry.first == parameter) return entry.second;
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
  AudioMixerGroup* group = Exposed(parameter);
  if (!group) return false;
  group->SetVolumeDb(db);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
  const AudioMixerGroup* group = Exposed(parameter);
  if (!group) return false;
  db = group->VolumeDb();
  return true;
}

float AudioMixer::DbToGain(float db) {
  // The formula alone would give 0.0001 at -80 dB, which is not silence.
  if (db <= MinVolumeDb) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

}  // namespace engine
