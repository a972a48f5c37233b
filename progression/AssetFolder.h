#pragma once
// Where the game's data assets live on disk, for the loaders of boosts, characters and
// the gacha settings.
#include <string>
#include <string_view>
#include <vector>

/// The assets root: $ZP_ASSETS when set, else "assets" next to the executable's
/// folder's parent, else the source tree's assets folder.
std::string AssetsRoot();
/// `AssetsRoot()` + "/" + `folder`.
std::string AssetFolder(std::string_view folder);
/// Every regular "*<extension>" file directly in `directory`, sorted by file name (byte
/// order) so loading is the same on every machine. Empty when the folder is missing.
std::vector<std::string> ListAssetFiles(const std::string& directory, std::string_view extension);
/// The whole file as text; false when it cannot be read.
bool ReadAssetText(const std::string& path, std::string& out);
