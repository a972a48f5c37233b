/*
 * Loads named groups of clips from JSON and hands out a random entry of a group. LoadBank checks
 * the name and reads the file, then FromJson adds groups and entries one by one, asking the audio
 * system for each clip as it goes. The bank owns its groups and they own their entries, but the
 * clips are plain pointers from the audio system, so unloading releases clip data and leaves the
 * entries in place.
 */
#include "services/audio/BWAudioBank.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/JsonNumber.h"
#include "engine/platform/Resources.h"
#include "foundation/BWExtensions.h"
#include "foundation/BWLog.h"
#include "services/audio/AudioAssets.h"

namespace Brindlewick {

BWAudioBank::AudioGroup::AudioGroup(std::string groupName) : name(std::move(groupName)) {}

// FromJson uses the returned reference to fill in the pitch range, which has no parameter here.
BWAudioBank::AudioGroupClip& BWAudioBank::AudioGroup::AddClip(engine::AudioClip* clip, float volume, bool isFinal) {
  clips.push_back(std::make_unique<AudioGroupClip>(AudioGroupClip{clip, volume, isFinal}));
  return *clips.back();
}

// Compares addresses, not contents, so another entry with the same clip and volume is not mistaken
// for this one.
bool BWAudioBank::AudioGroup::RemoveClip(const AudioGroupClip* clip) {
  for (auto it = clips.rbegin(); it != clips.rend(); ++it) {
    if (it->get() != clip) continue;
    // A reverse iterator's base() lies one element after it, hence the extra step: for the last of
    // 3 entries, it.base() is the end, while next(it).base() is index 2, the entry to erase.
    clips.erase(std::next(it).base());
    return true;
  }
  return false;
}

void BWAudioBank::AudioGroup::UnloadClips() {
  for (auto& entry : clips)
    if (entry->clip) engine::AudioSystem::Get().UnloadClip(*entry->clip);
}

std::string BWAudioBank::BanksDirectory() { return "audio/Banks"; }

std::unique_ptr<BWAudioBank> BWAudioBank::LoadBank(std::string_view name) {
  if (!IsPlainAssetName(name)) return nullptr;
  const std::string path = BanksDirectory() + "/" + std::string(name) + ".json";
  if (!engine::Resources::Exists(path)) return nullptr;  // no such bank: the caller reports the name
  std::optional<std::string> text = engine::Resources::ReadText(path);
  if (!text) return nullptr;  // unreadable: logged by the reader
  return FromJson(*text, path);
}

std::unique_ptr<BWAudioBank> BWAudioBank::FromJson(std::string_view text, const std::string& source) {
  // Logs the fault and returns null. The early return destroys the partly built bank, so a broken
  // file gives no bank rather than half of one.
  auto fail = [&](const std::string& what) {
    Brindlewick::BWLog::LogError("Sound bank " + source + ": " + what + "; the bank is not loaded");
    return nullptr;
  };
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object() || !doc.contains("groups") || !doc["groups"].is_array())
    return fail("expected an object with a \"groups\" list");
  auto bank = std::make_unique<BWAudioBank>();
  engine::AudioSystem& system = engine::AudioSystem::Get();
  for (std::size_t i = 0; i < doc["groups"].size(); ++i) {
    const auto& g = doc["groups"][i];
    // Counted from 1 for the log: the first group, at i = 0, is reported as "group 1".
    const std::string where = "group " + std::to_string(i + 1);
    if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) return fail(where + " needs a \"name\" text");
    AudioGroup& group = bank->AddGroup(g["name"].get<std::string>());
    // A group without "clips" is kept with an empty list, for which GetRandomClip returns null.
    if (!g.contains("clips")) continue;
    if (!g["clips"].is_array()) return fail("group \"" + group.name + "\": \"clips\" must be a list");
    for (const auto& c : g["clips"]) {
      if (!c.is_object() || !c.contains("clip") || !c["clip"].is_string())
        return fail("group \"" + group.name + "\": every entry needs a \"clip\" name");
      double volume = 1.0;
      if (c.contains("volume")) {
        std::string error;
        // The value is a multiplier, so the default of 1 leaves the requested volume as it is, and
        // 0 silences the entry.
        const std::optional<double> number = engine::ReadJsonNumber<double>(c["volume"], 0.0, 100.0, error);
        if (!number) return fail("group \"" + group.name + "\": \"volume\" " + error);
        volume = *number;
      }
      if (c.contains("approved") && !c["approved"].is_boolean())
        return fail("group \"" + group.name + "\": \"approved\" must be true or false");
      float minPitch = 1.0f;
      float maxPitch = 1.0f;
      if (c.contains("pitch")) {
        const auto& p = c["pitch"];
        // The tests run left to right and stop at the first that holds, so the elements are
        // compared only once there are known to be two numbers. [0.9, 1.1] passes; [1.2, 0.9]
        // fails because min is above max.
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() || p[0].get<double>() < 0.5 ||
            p[1].get<double>() > 2.0 || p[0].get<double>() > p[1].get<double>())
          return fail("group \"" + group.name + "\": \"pitch\" must be [min, max] with 0.5 <= min <= max <= 2");
        minPitch = p[0].get<float>();
        maxPitch = p[1].get<float>();
      }
      // A clip that cannot be found leaves an empty entry (logged by the clip lookup):
      // the rest of the bank still plays.
      engine::AudioClip* clip = system.LoadClip(c["clip"].get<std::string>());
      // "approved" was checked to be a boolean above, because value() throws on another type.
      AudioGroupClip& entry = group.AddClip(clip, static_cast<float>(volume), c.value("approved", false));
      entry.minPitch = minPitch;
      entry.maxPitch = maxPitch;
    }
  }
  return bank;
}

BWAudioBank::AudioGroup* BWAudioBank::FindGroup(std::string_view name) {
  for (auto& g : groups)
    if (g->name == name) return g.get();
  return nullptr;
}

BWAudioBank::AudioGroupClip* BWAudioBank::GetRandomClip(std::string_view groupName) {
  AudioGroup* group = FindGroup(groupName);
  // Tested first, so the random pick is never made from an empty list.
  if (!group || group->clips.empty()) return nullptr;
  // Which clip sounds is only heard: the cosmetic stream, so the game's sequence is untouched.
  return BWExtensions::SelectRandom(group->clips, engine::Random::Cosmetic()).get();
}

void BWAudioBank::UnloadBank() {
  // Groups and entries stay in the bank; BWAudioManager::UnloadBank drops the bank object itself
  // afterwards.
  for (auto& g : groups) g->UnloadClips();
}

BWAudioBank::AudioGroup& BWAudioBank::AddGroup(std::string name) {
  groups.push_back(std::make_unique<AudioGroup>(std::move(name)));
  return *groups.back();
}

}  // namespace Brindlewick
