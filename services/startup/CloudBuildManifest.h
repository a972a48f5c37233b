#pragma once
// CloudBuildManifest: facts about the build from the build service's manifest
// (assets/CloudBuildManifest.json), read once after the first scene has loaded. A
// build without the file has no manifest and counts as not a release build.
#include <memory>
#include <string>

class CloudBuildManifest {
 public:
  std::string scmCommitId;
  std::string scmBranch;
  std::string buildNumber;
  std::string buildStartTime;
  std::string projectId;
  std::string bundleId;
  std::string engineVersion;
  std::string xcodeVersion;
  std::string cloudBuildTargetName;

  /// The loaded manifest, or null (before Load, or when the build has none).
  static const CloudBuildManifest* Instance();
  /// Reads "CloudBuildManifest.json" from the assets; absent fields stay empty. A
  /// missing file leaves no manifest; a broken one is logged and leaves none either.
  static void Load();
  /// Parses a manifest document; null (with a log line naming `source`) when it is not
  /// a JSON object. Fields that are not texts are logged and left empty.
  static std::unique_ptr<CloudBuildManifest> Parse(const std::string& text, const std::string& source);
  /// A manifest whose target name starts with "Release".
  static bool IsReleaseBuild();
  /// Forgets the manifest (tests).
  static void Reset();
};
