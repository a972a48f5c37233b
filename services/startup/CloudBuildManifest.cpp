/*
 * Holds at most one build manifest for the whole process and answers from it whether this is a
 * release build. Load drops the held manifest, reads the asset and hands its text to Parse, which
 * fills a fresh object and never touches the shared one. Instance and IsReleaseBuild only look at
 * the shared pointer, so they report no manifest until a Load has succeeded.
 */
#include "services/startup/CloudBuildManifest.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Resources.h"
#include "foundation/BWLog.h"

namespace {
constexpr const char* kManifestPath = "CloudBuildManifest.json";
std::unique_ptr<CloudBuildManifest> g_instance;
}  // namespace

// The pointer is borrowed: Load and Reset destroy the object behind it, so don't keep it across
// either.
const CloudBuildManifest* CloudBuildManifest::Instance() { return g_instance.get(); }

void CloudBuildManifest::Reset() { g_instance.reset(); }

std::unique_ptr<CloudBuildManifest> CloudBuildManifest::Parse(const std::string& text, const std::string& source) {
  // With exceptions turned off, malformed text comes back as a discarded value for the check below
  // to catch.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    Brindlewick::BWLog::LogError("Build manifest " + source +
                                 " is not a JSON object; the build counts as not a release");
    return nullptr;
  }
  auto manifest = std::make_unique<CloudBuildManifest>();
  const std::pair<const char*, std::string CloudBuildManifest::*> fields[] = {
      {"scmCommitId", &CloudBuildManifest::scmCommitId},
      {"scmBranch", &CloudBuildManifest::scmBranch},
      {"buildNumber", &CloudBuildManifest::buildNumber},
      {"buildStartTime", &CloudBuildManifest::buildStartTime},
      {"projectId", &CloudBuildManifest::projectId},
      {"bundleId", &CloudBuildManifest::bundleId},
      {"engineVersion", &CloudBuildManifest::engineVersion},
      {"xcodeVersion", &CloudBuildManifest::xcodeVersion},
      {"cloudBuildTargetName", &CloudBuildManifest::cloudBuildTargetName},
  };
  for (const auto& [name, field] : fields) {
    auto it = document.find(name);
    // Absent and null fields are skipped silently; a number such as 42 is logged instead.
    if (it == document.end() || it->is_null()) continue;
    if (it->is_string()) (*manifest).*field = it->get<std::string>();
    else Brindlewick::BWLog::LogError("Build manifest " + source + ": \"" + name + "\" is not a text; left empty");
  }
  return manifest;
}

void CloudBuildManifest::Load() {
  g_instance.reset();
  if (!engine::Resources::Exists(kManifestPath)) return;
  auto text = engine::Resources::ReadText(kManifestPath);
  if (!text) return;
  g_instance = Parse(*text, engine::Resources::FullPath(kManifestPath));
}

bool CloudBuildManifest::IsReleaseBuild() {
  // The match is case-sensitive and at the start: "Release-A" counts, "release" doesn't.
  return g_instance && g_instance->cloudBuildTargetName.starts_with("Release");
}
