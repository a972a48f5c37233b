#pragma once
// DataDirectoryLock: one copy of the game at a time per data directory. Two copies on
// one directory would each save their own totals and the last one to write would win,
// so the game holds an exclusive lock (flock) on "zippity.lock" in the directory for
// as long as it runs; the lock goes with the process, however it ends. Runs on
// different directories never meet.
#include <string>

namespace engine {

class DataDirectoryLock {
 public:
  /// The lock file's name inside the data directory.
  static constexpr const char* FileName = "zippity.lock";

  /// Takes the lock of `directory` for the life of the process. False with `error`
  /// saying why (another copy holds it: which directory and, when known, its process).
  static bool Acquire(const std::string& directory, std::string& error);
  /// Takes the lock again when its file has gone (the directory was removed and made
  /// again). Does nothing when no lock is held.
  static void Renew();
  /// Gives the lock up (tests).
  static void Release();
  /// Is the lock held by this process.
  static bool IsHeld();
};

}  // namespace engine
