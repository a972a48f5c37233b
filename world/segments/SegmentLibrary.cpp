/*
 * Loads segment files into `all`, which owns them, and lists a raw pointer to each under its lower
 * transition type. Load parses the files one by one, adds the good ones and ends with CheckChains,
 * which looks for upper edges that no segment can continue. Load does not empty the library first,
 * so a second call without Clear adds to what is there.
 */
#include "world/segments/SegmentLibrary.h"

#include "engine/platform/Application.h"
#include "fmt/format.h"
#include "foundation/AssetFolder.h"
#include "foundation/BWLog.h"
#include "world/segments/SegmentTextLoader.h"

std::vector<std::string> SegmentLibrary::Load(const std::string& folder) {
  std::vector<std::string> problems;
  const std::vector<std::string> files = ListAssetFiles(folder, ".seg");
  if (files.empty()) problems.push_back(fmt::format("{}: no segment files (*.seg)", folder));
  for (const std::string& path : files) {
    // A quit asked for while loading (a signal at start-up) ends the loading here.
    if (engine::Application::QuitRequested()) return problems;
    std::string error;
    if (auto segment = SegmentTextLoader::Load(path, error)) {
      Add(std::move(*segment));
    } else {
      problems.push_back(error);
    }
  }
  for (std::string& problem : CheckChains()) problems.push_back(std::move(problem));
  for (const std::string& problem : problems) Brindlewick::BWLog::LogError("[SegmentLibrary] " + problem);
  return problems;
}

void SegmentLibrary::Add(SegmentAsset segment) {
  all.push_back(std::make_unique<SegmentAsset>(std::move(segment)));
  // This pointer stays valid while `all` grows, because only the unique_ptrs move. The list is
  // chosen once, so changing a segment's lower type later would leave it in the old list.
  SegmentAsset* added = all.back().get();
  segments[static_cast<int>(added->LowerTransitionType())].push_back(added);
}

std::vector<std::string> SegmentLibrary::CheckChains() const {
  std::vector<std::string> problems;
  if (segments[static_cast<int>(SegmentTransitionType::Start)].empty())
    problems.push_back("no segment has the lower transition type Start: a run cannot begin");
  for (int t = 0; t < kSegmentTransitionTypeCount; ++t) {
    if (!segments[t].empty()) continue;
    const auto type = static_cast<SegmentTransitionType>(t);
    for (const auto& segment : all) {
      if (segment->UpperTransitionType() != type) continue;
      problems.push_back(
          fmt::format("no segment has the lower transition type {}, which segment \"{}\" needs above it",
                      SegmentTransitionTypeName(type), segment->Name()));
      // One message per missing type is enough; it names the first segment in load order that
      // needs it.
      break;
    }
  }
  return problems;
}

void SegmentLibrary::Clear() {
  all.clear();
  for (auto& list : segments) list.clear();
}
