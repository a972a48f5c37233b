// The data directory as the real binary treats it: its mode, and one copy at a time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

// Runs the game's real executable as child processes and checks what it leaves in its data
// directory and how it shares that directory. Start spawns a child and returns its pid, Wait reaps
// it and turns its end into one number, and Text and Mode look at what it left on disk. The
// children inherit this process's environment through environ.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Gives 0 when stat fails, so a missing file fails a comparison with 0600 or 0700. The mask drops
// the file type bits.
unsigned Mode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

// Starts the game with `args`, its standard error going to `errorFile`.
pid_t Start(const std::vector<std::string>& args, const std::string& errorFile) {
  std::vector<char*> argv;
  std::string binary = ZP_ZIPPITY_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copies = args;
  // argv holds raw pointers into binary and copies, so copies must be complete before this loop
  // and both must live until posix_spawn returns.
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  // posix_spawn returns an error number instead of setting errno; -1 tells the caller that nothing
  // started.
  if (::posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A death by signal becomes 128 plus its number, so SIGTERM (15) gives 143 and can't pass for a
  // clean exit.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Text(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DataDirectory, AnExistingOneKeepsItsModeAndAMissingOneIsOwnerOnly) {
  testsupport::TempDir dir;
  const std::string shared = dir.File("shared");
  // The umask can narrow the mode of a new directory, so chmod sets 0755 exactly.
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 0755);
  // Both levels are missing, so the mode of the parent is checked as well.
  const std::string missing = dir.File("new/profile");
  for (const std::string& data : {shared, missing}) {
    EXPECT_EQ(Wait(Start({"--headless", "--fixed-step", "--frames", "5", "--data-dir", data}, dir.File("err"))), 0)
        << Text(dir.File("err"));
    for (const char* file : {"prefs.db", "zippity.lock"}) EXPECT_EQ(Mode(data + "/" + file), 0600u) << data << file;
  }
  EXPECT_EQ(Mode(shared), 0755u);
  EXPECT_EQ(Mode(missing), 0700u);
  EXPECT_EQ(Mode(dir.File("new")), 0700u);
}

TEST(DataDirectory, ASecondCopyOnTheSameDirectorySaysSoAndLeaves) {
  testsupport::TempDir dir;
  const std::string data = dir.File("data");
  // The first copy plays in real time until it is told to stop, however slowly a busy
  // machine runs it; the second starts once the first holds the lock.
  const pid_t first = Start({"--headless", "--seconds", "3600", "--data-dir", data}, dir.File("first.err"));
  ASSERT_GT(first, 0);
  // Text is empty for a missing file as well as an empty one, so this waits until the lock file
  // has content.
  while (Text(data + "/zippity.lock").empty()) {
    int status = 0;
    // With WNOHANG, 0 means the child is still running; without this check an early exit would
    // leave the loop spinning forever.
    ASSERT_EQ(::waitpid(first, &status, WNOHANG), 0) << "the first copy ended before it took the lock:\n"
                                                     << Text(dir.File("first.err"));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string holder = std::to_string(first);

  const int code =
      Wait(Start({"--headless", "--fixed-step", "--frames", "5", "--data-dir", data}, dir.File("second.err")));
  const std::string message = Text(dir.File("second.err"));
  EXPECT_EQ(code, 1);
  EXPECT_NE(message.find(data), std::string::npos) << message;
  EXPECT_NE(message.find("in use by another copy"), std::string::npos) << message;
  EXPECT_NE(message.find(holder), std::string::npos) << message;

  ::kill(first, SIGTERM);
  // Exit code 0 shows that the game ends itself on SIGTERM. Waiting here also makes sure the first
  // process is gone before the next start.
  EXPECT_EQ(Wait(first), 0) << Text(dir.File("first.err"));
  // Once the first has gone, the directory is free again.
  EXPECT_EQ(Wait(Start({"--headless", "--fixed-step", "--frames", "5", "--data-dir", data}, dir.File("third.err"))), 0)
      << Text(dir.File("third.err"));
}

}  // namespace
