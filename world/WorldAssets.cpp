/*
 * Builds asset paths under the engine's assets folder and lists a folder's files in a repeatable
 * order.
 */
#include "world/WorldAssets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/Resources.h"

std::string WorldAssets::Root() { return engine::Resources::AssetsDirectory(); }

std::string WorldAssets::Path(std::string_view relative) { return Root() + "/" + std::string(relative); }

void WorldAssets::List(const std::string& directory, std::string_view extension, std::vector<std::string>& out) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  // A missing or unreadable directory sets ec instead of throwing, so the loop ends and nothing is
  // added.
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == extension) files.push_back(it->path().string());
  }
  // Only this folder's files are sorted; entries already in out stay ahead of them.
  std::sort(files.begin(), files.end());
  out.insert(out.end(), files.begin(), files.end());
}
