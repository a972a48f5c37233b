#pragma once
// Where the game's data assets live on disk, for the loaders of boosts, characters and
// the gacha settings. Folders are full paths so that tests can point a loader at a
// fixture folder of their own.
#include <string>
#include <string_view>
#include <vector>

/// The assets folder in use (--assets, $ZP_ASSETS, beside the executable, or the
/// source tree's).
std::string AssetsRoot();
/// `AssetsRoot()` + "/" + `folder`.
std::string AssetFolder(std::string_view folder);
/// Every regular "*<extension>" file directly in `directory`, sorted by file name (byte
/// order) so loading is the same on every machine. Empty when the folder is missing.
std::vector<std::string> ListAssetFiles(const std::string& directory, std::string_view extension);
/// The whole file as text; false when it cannot be read.
bool ReadAssetText(const std::string& path, std::string& out);
