/*
 * Gives tests scratch directories, captured log lines and file access; the two classes undo in
 * their destructors what their constructors set up.
 */
#include "tests/support/TestSupport.h"

#include <fstream>
#include <sstream>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zippity-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so `pattern` then holds the real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Gives the owner full rights again in case a test removed them. Errors go to `ec`, so the
  // destructor does not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture() {
  // The listener captures `this`, so it must be removed before the object goes.
  id_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
    lines_.emplace_back(line);
    if (level == engine::LogLevel::Error) errors_.emplace_back(line);
  });
}

LogCapture::~LogCapture() { engine::Log::RemoveListener(id_); }

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line with the text twice adds one.
int LogCapture::Count(const std::string& text) const {
  int n = 0;
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  lines_.clear();
  errors_.clear();
}

std::string AssetsDir() {
  if (const char* env = std::getenv("ZP_ASSETS")) return env;
  return std::string(ZP_SOURCE_DIR) + "/assets";
}

}  // namespace testsupport
