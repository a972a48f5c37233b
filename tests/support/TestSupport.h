#pragma once
// Helpers shared by the test suites.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

/// The whole file at `path` as bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

/// A fresh directory under the system's temporary directory, removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  /// Path of a file inside the directory.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// Records every engine log line while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  /// Lines at error level.
  const std::vector<std::string>& Errors() const { return errors_; }
  /// Does any line contain `text`.
  bool Contains(const std::string& text) const;
  /// How many lines contain `text`.
  int Count(const std::string& text) const;
  void Clear();

 private:
  int id_;
  std::vector<std::string> lines_;
  std::vector<std::string> errors_;
};

/// The assets folder of the source tree.
std::string AssetsDir();

}  // namespace testsupport
