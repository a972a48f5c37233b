#pragma once
// Resources: the game's data files under the assets folder.
//
// The folder is the one given with --assets, else ZP_ASSETS from the environment,
// else the first that exists of: ../share/zippity/assets beside the executable's
// directory (an installed game), ../assets, assets/ inside it, and the source tree's
// assets/ (a developer's build).
// Paths are relative to that folder and use "/" ("Segments/Intro.txt"); a path that
// is absolute or climbs out with ".." is refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One text file of the assets folder.
struct TextAsset {
  std::string path;  ///< relative to the assets folder, e.g. "Segments/Intro.txt"
  std::string name;  ///< the file name without its extension, e.g. "Intro"
  std::string text;  ///< the whole content
};

class Resources {
 public:
  /// Uses `directory` as the assets folder; false (with a log line) when it is not one.
  static bool SetAssetsDirectory(const std::string& directory);
  /// The assets folder in use (found on first call), without a trailing slash.
  static const std::string& AssetsDirectory();
  /// Forgets the folder in use, so the next call searches again (tests).
  static void ResetAssetsDirectory();

  /// The full path of a relative asset path ("" when the path is refused).
  static std::string FullPath(std::string_view relativePath);
  /// Is there a regular file at the relative path.
  static bool Exists(std::string_view relativePath);
  /// The whole file, or nothing with an error line naming the file and the reason.
  static std::optional<std::string> ReadText(std::string_view relativePath);
  /// Relative paths of every file under `folder` (recursively) whose name ends with
  /// `extension` (".json"; empty: every file), sorted by path in byte order. A missing
  /// folder gives an empty list and an error line naming it.
  static std::vector<std::string> List(std::string_view folder, std::string_view extension);
  /// Every such file read, in List's order; unreadable ones are logged and left out.
  static std::vector<TextAsset> LoadAll(std::string_view folder, std::string_view extension);
};

}  // namespace engine
