#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where the run world's data assets live (the engine's assets folder, see
// engine/platform/Resources.h).
struct WorldAssets {
  /// The assets root folder.
  static std::string Root();
  /// Root() + "/" + `relative`.
  static std::string Path(std::string_view relative);
  /// Every "*<extension>" file directly in `directory`, sorted by name (stable load order).
  static void List(const std::string& directory, std::string_view extension, std::vector<std::string>& out);
};
