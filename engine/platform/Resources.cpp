/*
 * Finds the assets folder once, caches it in g_assets and resolves relative paths against it.
 * AssetsDirectory() searches when the cache is empty, and FullPath() applies the path check for
 * Exists(), ReadText() and List(). LoadAll() feeds the paths from List() into ReadText().
 * File-system queries take an error_code, so their failures become log lines or empty results
 * rather than exceptions.
 */
#include "engine/platform/Resources.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string g_assets;

std::string ExecutableDirectory() {
  char buffer[4096];
  // readlink() adds no terminator, so one byte is held back for it. On failure the empty result
  // makes the search skip the folders beside the executable.
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  buffer[length] = '\0';
  return fs::path(buffer).parent_path().string();
}

std::string Normal(const fs::path& path) {
  std::error_code ec;
  // The weak form accepts a path that does not exist, which the last fallback in AssetsDirectory()
  // needs. Without links, /opt/game/bin/../assets becomes /opt/game/assets.
  fs::path canonical = fs::weakly_canonical(path, ec);
  std::string text = (ec ? path : canonical).string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool IsDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Relative, "/"-separated and never above the assets folder.
bool IsSafe(std::string_view relativePath) {
  if (relativePath.empty()) return true;
  if (relativePath.front() == '/') return false;
  // Whole components are compared: "Intro..txt" passes, while "Segments/../Intro.txt" is refused
  // although it would end up inside the folder.
  for (const auto& part : fs::path(relativePath))
    if (part == "..") return false;
  return true;
}
}  // namespace

bool Resources::SetAssetsDirectory(const std::string& directory) {
  if (!IsDirectory(directory)) {
    Log::Error("Assets folder " + directory + " does not exist or is not a directory");
    return false;
  }
  g_assets = Normal(directory);
  return true;
}

const std::string& Resources::AssetsDirectory() {
  if (!g_assets.empty()) return g_assets;
  // An unset, empty or unusable variable falls through to the search without a log line.
  if (const char* env = std::getenv("ZP_ASSETS"); env && *env && IsDirectory(env)) {
    g_assets = Normal(env);
    return g_assets;
  }
  std::vector<fs::path> candidates;
  if (const std::string exe = ExecutableDirectory(); !exe.empty()) {
    candidates.push_back(fs::path(exe) / ".." / "share" / "zippity" / "assets");  // installed: <prefix>/bin/zippity
    candidates.push_back(fs::path(exe) / ".." / "assets");
    candidates.push_back(fs::path(exe) / "assets");
  }
  // Must stay last: candidates.back() is the fallback when no candidate exists.
  candidates.push_back(fs::path(ZP_SOURCE_DIR) / "assets");
  for (const auto& candidate : candidates) {
    if (IsDirectory(candidate)) {
      g_assets = Normal(candidate);
      Log::Info("Assets from " + g_assets);
      return g_assets;
    }
  }
  Log::Error("No assets folder found beside the executable nor in the source tree; pass --assets DIR");
  // The missing folder is cached too, so the search and its error line are not repeated on every
  // call; later reads report their own missing files.
  g_assets = Normal(candidates.back());
  return g_assets;
}

void Resources::ResetAssetsDirectory() { g_assets.clear(); }

std::string Resources::FullPath(std::string_view relativePath) {
  if (!IsSafe(relativePath)) return {};
  if (relativePath.empty()) return AssetsDirectory();
  return AssetsDirectory() + "/" + std::string(relativePath);
}

bool Resources::Exists(std::string_view relativePath) {
  const std::string full = FullPath(relativePath);
  std::error_code ec;
  return !full.empty() && fs::is_regular_file(full, ec);
}

std::optional<std::string> Resources::ReadText(std::string_view relativePath) {
  const std::string full = FullPath(relativePath);
  if (full.empty()) {
    Log::Error("Asset path \"" + std::string(relativePath) + "\" is refused: it must stay inside the assets folder");
    return std::nullopt;
  }
  std::error_code ec;
  if (!fs::is_regular_file(full, ec)) {
    Log::Error("Asset " + full + (fs::exists(full, ec) ? " is not a file" : " does not exist"));
    return std::nullopt;
  }
  std::ifstream in(full, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A failed open sets failbit without eofbit and is reported here. An empty file is no error and
  // gives an empty string.
  if (!in && !in.eof()) {
    Log::Error("Asset " + full + " cannot be read: " + std::strerror(errno));
    return std::nullopt;
  }
  return text;
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) {
  std::vector<std::string> paths;
  std::string prefix(folder);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  const std::string full = FullPath(prefix);
  std::error_code ec;
  if (full.empty() || !fs::is_directory(full, ec)) {
    Log::Error("Asset folder " + (full.empty() ? std::string(folder) : full) + " does not exist");
    return paths;
  }
  // Stepping with increment(ec) avoids the exception a range-for could throw. A walk that fails
  // midway ends the loop, and the paths found so far are still returned.
  for (auto it = fs::recursive_directory_iterator(full, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (!extension.empty() && !name.ends_with(extension)) continue;
    // Relative to the assets folder, not to `folder`, so the result can go straight to ReadText().
    const std::string relative = fs::relative(it->path(), AssetsDirectory(), ec).generic_string();
    if (!ec) paths.push_back(relative);
  }
  if (ec) Log::Error("Asset folder " + full + " cannot be listed completely: " + ec.message());
  std::sort(paths.begin(), paths.end());  // std::string compares bytes: one order on every machine
  return paths;
}

std::vector<TextAsset> Resources::LoadAll(std::string_view folder, std::string_view extension) {
  std::vector<TextAsset> assets;
  for (std::string& path : List(folder, extension)) {
    auto text = ReadText(path);
    if (!text) continue;
    std::string name = fs::path(path).filename().string();
    // The whole given extension is cut: with ".seg.json", "Intro.seg.json" becomes "Intro", where
    // stem() would leave "Intro.seg". A file named exactly like the extension keeps its name, so
    // no name ends up empty.
    if (!extension.empty() && name.size() > extension.size()) name.resize(name.size() - extension.size());
    else if (extension.empty()) name = fs::path(path).stem().string();
    assets.push_back(TextAsset{std::move(path), std::move(name), std::move(*text)});
  }
  return assets;
}

}  // namespace engine
