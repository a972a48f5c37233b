/*
 * Turns JSON boost files into Boost objects held for lookup by name. Shared loads the assets
 * folder once; LoadDirectory reads each file and passes its text to Add, which checks every field
 * before it creates anything. A bad file therefore costs one log line and leaves the list as it
 * was. Lookups scan the list in load order.
 */
#include "world/boosts/BoostLibrary.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"
#include "foundation/AssetFolder.h"
#include "foundation/BWLog.h"

namespace {

using nlohmann::json;

// Reads a required field, naming the asset and the field when it is missing or of the
// wrong kind.
template <class T>
bool Field(const json& doc, const char* key, T& out, std::string_view origin) {
  auto it = doc.find(key);
  if (it == doc.end()) {
    Brindlewick::BWLog::LogError(std::string("Boost asset ") + std::string(origin) + ": missing field \"" + key +
                                 "\"");
    return false;
  }
  try {
    // A number is range-checked before it becomes a T; anything else is the wrong type.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
      if (it->is_number()) {
        std::string error;
        const std::optional<T> number = engine::ReadJsonNumber<T>(*it, key, -1e6f, 1e6f, error);
        if (!number) {
          Brindlewick::BWLog::LogError(std::string("Boost asset ") + std::string(origin) + ": " + error);
          return false;
        }
        out = *number;
        return true;
      }
    }
    out = it->get<T>();
  } catch (const json::exception&) {
    Brindlewick::BWLog::LogError(std::string("Boost asset ") + std::string(origin) + ": field \"" + key +
                                 "\" has the wrong type (" + it->type_name() + ")");
    return false;
  }
  return true;
}

}  // namespace

const Boost* BoostLibrary::Add(std::string name, std::string_view text, std::string_view origin) {
  // Checked before parsing, so the first boost loaded under a name stays and a later one is
  // refused.
  if (Find(name)) {
    Brindlewick::BWLog::LogError("Boost asset " + std::string(origin) + ": a boost named \"" + name +
                                 "\" is already loaded");
    return nullptr;
  }
  // The false argument turns exceptions off: malformed text gives a discarded value, tested next.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Brindlewick::BWLog::LogError("Boost asset " + std::string(origin) + ": not a JSON object");
    return nullptr;
  }
  bool active = false;
  float base = 0.0f, increment = 0.0f;
  std::string boostName, typeName, sprite;
  // The chain stops at the first failing field, so one error is logged even when several are
  // wrong.
  if (!Field(doc, "activeBoost", active, origin) || !Field(doc, "baseMultiplier", base, origin) ||
      !Field(doc, "multiplierIncrement", increment, origin) || !Field(doc, "boostName", boostName, origin) ||
      !Field(doc, "type", typeName, origin))
    return nullptr;
  const auto type = ParseBoostType(typeName);
  if (!type) {
    Brindlewick::BWLog::LogError("Boost asset " + std::string(origin) + ": unknown type \"" + typeName + "\"");
    return nullptr;
  }
  // The icon is optional and stays empty when absent, but a present one of the wrong type still
  // rejects the boost.
  if (doc.contains("uiSprite") && !Field(doc, "uiSprite", sprite, origin)) return nullptr;

  auto boost = std::make_unique<Boost>();
  boost->SetName(std::move(name));
  boost->SetActiveBoost(active);
  boost->SetBaseMultiplier(base);
  boost->SetMultiplierIncrement(increment);
  boost->SetBoostName(std::move(boostName));
  boost->SetType(*type);
  boost->SetUISprite(std::move(sprite));
  // Must follow SetActiveBoost and SetBoostName, since both clear the cached name term.
  boost->BoostDescriptionTerm();  // both terms made now, not when a run first shows the name
  boosts.push_back(std::move(boost));
  // The vector owns each Boost through a unique_ptr, so this pointer stays valid when the vector
  // grows.
  return boosts.back().get();
}

int BoostLibrary::LoadDirectory(const std::string& directory) {
  int added = 0;
  const auto files = ListAssetFiles(directory, ".json");
  if (files.empty()) Brindlewick::BWLog::LogError("No boost assets found in " + directory);
  for (const std::string& path : files) {
    std::string text;
    if (!ReadAssetText(path, text)) {
      Brindlewick::BWLog::LogError("Boost asset " + path + ": cannot be read");
      continue;
    }
    // The stem becomes the name: "Boosts/Magnet.json" gives "Magnet". Add logs its own failures,
    // so only successes are counted here.
    if (Add(std::filesystem::path(path).stem().string(), text, path)) ++added;
  }
  return added;
}

const Boost* BoostLibrary::Find(std::string_view name) const {
  for (const auto& boost : boosts)
    if (boost->Name() == name) return boost.get();
  return nullptr;
}

Boost* BoostLibrary::FindMutable(std::string_view name) {
  for (const auto& boost : boosts)
    if (boost->Name() == name) return boost.get();
  return nullptr;
}

BoostLibrary& BoostLibrary::Shared() {
  // A local static is initialized once, so a folder that failed to load is not tried again on
  // later calls.
  static BoostLibrary* library = [] {
    auto* lib = new BoostLibrary();  // lives for the whole program, like every data asset
    lib->LoadDirectory(AssetFolder("Boosts"));
    return lib;
  }();
  return *library;
}
