/*
 * Finds the game's data files under the engine's assets directory, lists those of one extension
 * and reads them whole.
 */
#include "foundation/AssetFolder.h"

#include "engine/platform/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

std::string AssetsRoot() { return engine::Resources::AssetsDirectory(); }

std::string AssetFolder(std::string_view folder) { return AssetsRoot() + "/" + std::string(folder); }

std::vector<std::string> ListAssetFiles(const std::string& directory, std::string_view extension) {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    // An entry whose type can't be read is skipped; the increment then resets `ec`, so the listing
    // goes on.
    if (!it->is_regular_file(ec)) continue;
    if (it->path().extension().string() == extension) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool ReadAssetText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  // An empty file sets failbit on `text` only, so it still returns true, with empty text.
  text << in.rdbuf();
  if (in.bad()) return false;
  out = text.str();
  return true;
}
