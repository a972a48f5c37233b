#include "engine/platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {
int g_fd = -1;
std::string g_directory;

std::string LockPath(const std::string& directory) { return directory + "/" + DataDirectoryLock::FileName; }

// Opens (creating owner-only) and locks; the holder's process id goes into the file so
// that a second copy can say who has it.
int OpenAndLock(const std::string& directory, std::string& error) {
  const std::string path = LockPath(directory);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A directory the game may not write: an existing lock file still locks read-only.
  if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "the lock file " + path + " cannot be opened: " + std::strerror(errno);
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    char holder[32] = {};
    const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    if (cause == EWOULDBLOCK) {
      std::string pid = n > 0 ? std::string(holder, static_cast<std::size_t>(n)) : std::string();
      while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
      error = "the data directory " + directory + " is in use by another copy of the game" +
              (pid.empty() ? std::string() : " (process " + pid + ")") +
              "; close it first, or give this one its own folder with --data-dir";
    } else {
      error = "the lock file " + path + " cannot be locked: " + std::strerror(cause);
    }
    return -1;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  return fd;
}
}  // namespace

bool DataDirectoryLock::Acquire(const std::string& directory, std::string& error) {
  if (g_fd >= 0 && g_directory == directory) return true;
  const int fd = OpenAndLock(directory, error);
  if (fd < 0 && ::access(directory.c_str(), W_OK) != 0 && ::access(LockPath(directory).c_str(), F_OK) != 0) {
    // Nothing can be saved in a read-only directory, so no other copy can be overwritten:
    // the game runs on what it reads and says so.
    Log::Warning("The data directory " + directory + " is read-only: it is not locked (" + error + ")");
    error.clear();
    return true;
  }
  if (fd < 0) return false;
  Release();
  g_fd = fd;
  g_directory = directory;
  return true;
}

void DataDirectoryLock::Renew() {
  if (g_fd < 0) return;
  struct stat held, named;
  if (::fstat(g_fd, &held) == 0 && ::stat(LockPath(g_directory).c_str(), &named) == 0 && held.st_ino == named.st_ino &&
      held.st_dev == named.st_dev)
    return;
  std::string error;
  const int fd = OpenAndLock(g_directory, error);
  if (fd < 0) {
    Log::Warning("The data directory lock cannot be taken again: " + error);
    return;
  }
  ::close(g_fd);
  g_fd = fd;
}

void DataDirectoryLock::Release() {
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
  g_directory.clear();
}

bool DataDirectoryLock::IsHeld() { return g_fd >= 0; }

}  // namespace engine
