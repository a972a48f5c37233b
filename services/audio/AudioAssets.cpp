/*
 * Turns a mixer name into a ready engine mixer by reading its JSON, adding the groups in file
 * order and then exposing the volume parameters. Each stage leans on the one before: a parent has
 * to exist before its child, and a group before the parameter that targets it. The first fault
 * ends the build with an error text; the loader logs it, calls CreateMixer again under the same
 * name and fills the result with the standard layout.
 */
#include "services/audio/AudioAssets.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/JsonNumber.h"
#include "engine/platform/Resources.h"
#include "foundation/BWLog.h"

namespace Brindlewick {

// Callers paste the name into a file path, so a separator would lead to another folder. Dots
// within a longer name are accepted: "a.b" passes.
bool IsPlainAssetName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

namespace {
// BWAudioManager finds both groups and sets both parameters by these exact strings, so the names
// have to change in both places together.
void BuildStandardMixer(engine::AudioMixer& mixer) {
  engine::AudioMixerGroup& music = mixer.AddGroup("Music");
  engine::AudioMixerGroup& effects = mixer.AddGroup("SoundEffects");
  mixer.ExposeVolume("Music Volume", music);
  mixer.ExposeVolume("Sound Effects Volume", effects);
}

// The asset (assets/audio/<name>.json): { "groups": [ {"name": "Music", "parent": "Master"} ... ],
//              "exposed": { "Music Volume": "Music", ... } }
bool BuildFromJson(engine::AudioMixer& mixer, const std::string& path, std::string& error) {
  if (!engine::Resources::Exists(path)) {
    error = "there is no " + path + " in " + engine::Resources::AssetsDirectory();
    return false;
  }
  std::optional<std::string> text = engine::Resources::ReadText(path);
  if (!text) {
    error = "cannot read " + path;
    return false;
  }
  // The last argument turns parse exceptions off, so malformed text comes back as a discarded
  // value, which the next test catches.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + " is not a JSON object";
    return false;
  }
  if (!doc.contains("groups") || !doc["groups"].is_array()) {
    error = path + " has no \"groups\" list";
    return false;
  }
  // The name is compared again here, so a looser match from FindMatchingGroups is never taken for
  // the group asked for.
  auto find = [&](const std::string& groupName) -> engine::AudioMixerGroup* {
    for (engine::AudioMixerGroup* g : mixer.FindMatchingGroups(groupName))
      if (g->Name() == groupName) return g;
    return nullptr;
  };
  for (const auto& g : doc["groups"]) {
    if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) {
      error = path + ": every group needs a \"name\"";
      return false;
    }
    // Has to come before the value() call below, which throws when the key holds something other
    // than text.
    if (g.contains("parent") && !g["parent"].is_string()) {
      error = path + ": group \"" + g["name"].get<std::string>() + "\": \"parent\" must be a group name";
      return false;
    }
    const std::string parentName = g.value("parent", std::string("Master"));
    // The parent is looked up among the groups the mixer holds so far, so it must be listed before
    // its children: a group with parent "Music" placed ahead of "Music" itself fails here.
    engine::AudioMixerGroup* parent = find(parentName);
    if (!parent) {
      error = path + ": group \"" + g["name"].get<std::string>() + "\" names an unknown parent \"" + parentName + "\"";
      return false;
    }
    engine::AudioMixerGroup& group = mixer.AddGroup(g["name"].get<std::string>(), parent);
    if (g.contains("volume")) {
      std::string numberError;
      const std::optional<float> decibels = engine::ReadJsonNumber<float>(g["volume"], -80.0f, 20.0f, numberError);
      if (!decibels) {
        error = path + ": group \"" + g["name"].get<std::string>() + "\": \"volume\" (dB) " + numberError;
        return false;
      }
      group.SetVolumeDb(*decibels);
    }
  }
  // A missing "exposed" is accepted and leaves the mixer without parameters from the file, while
  // an entry that names no group fails the whole build.
  if (doc.contains("exposed") && doc["exposed"].is_object()) {
    for (const auto& [parameter, target] : doc["exposed"].items()) {
      engine::AudioMixerGroup* group = target.is_string() ? find(target.get<std::string>()) : nullptr;
      if (!group) {
        error = path + ": exposed parameter \"" + parameter + "\" names no group";
        return false;
      }
      mixer.ExposeVolume(parameter, *group);
    }
  }
  return true;
}
}  // namespace

engine::AudioMixer& LoadAudioMixer(const std::string& name) {
  engine::AudioSystem& system = engine::AudioSystem::Get();
  // Stands as the message if the name check fails; otherwise BuildFromJson overwrites it with the
  // fault it finds.
  std::string error = "\"" + name + "\" is not a plain asset name";
  if (IsPlainAssetName(name)) {
    engine::AudioMixer& mixer = system.CreateMixer(name);
    if (BuildFromJson(mixer, "audio/" + name + ".json", error)) return mixer;
  }
  Brindlewick::BWLog::LogError("Audio mixer " + name + ": " + error +
                               "; using the standard Music/SoundEffects layout");
  engine::AudioMixer& mixer = system.CreateMixer(name);
  BuildStandardMixer(mixer);
  return mixer;
}

}  // namespace Brindlewick
