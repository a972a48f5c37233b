#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <chrono>

#include "tests/support/TestSupport.h"

namespace {

using engine::PreferenceStore;
namespace fs = std::filesystem;

unsigned Mode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SetAsideFiles(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("prefs.db.broken-")) found.push_back(entry.path().string());
  return found;
}

// A frame of the game as the store sees it: its changes handed over and written.
void EndFrame(PreferenceStore& store) {
  store.CommitFrame();
  store.WaitForWrites();
}

// The value under `key` as another connection reads it from the file.
std::string ReadFromFile(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  std::string result = "absent";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(statement) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

// Root may write any file: without these powers it meets file modes as a player does.
void GiveUpPermissionOverrides() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) data[cap / 32].effective &= ~(1u << (cap % 32));
  ::syscall(SYS_capset, &header, data);
}

// Runs `body` in a child process (file size limits and lost powers stay there) and
// gives back the text it returned; a child that crashes fails the test.
std::string InChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    ::signal(SIGXFSZ, SIG_IGN);  // past the size limit a write fails instead
    GiveUpPermissionOverrides();
    const std::string text = body();
    if (::write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(4);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  return text;
}

void LimitFileSize(rlim_t bytes) {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(PreferenceStore, KeepsTypedValuesAcrossReopen) {
  testsupport::TempDir dir;
  const std::string path = dir.File("prefs.db");
  {
    PreferenceStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("coins", 250));
    EXPECT_TRUE(store.SetFloat("reroll", 0.25f));
    EXPECT_TRUE(store.SetString("name", "Zip"));
    EXPECT_TRUE(store.SetString("digits", "123"));  // a string of digits stays a string
    EXPECT_TRUE(store.SetInt("gone", 1));
    EXPECT_TRUE(store.DeleteKey("gone"));
    // Every side file is owner-only, not just the database.
    for (const char* file : {"prefs.db", "prefs.db-wal", "prefs.db-shm"})
      EXPECT_EQ(Mode(dir.File(file)), 0600u) << file;
  }
  PreferenceStore store(path);
  EXPECT_EQ(store.GetInt("coins", -1), 250);
  EXPECT_FLOAT_EQ(store.GetFloat("reroll", -1), 0.25f);
  EXPECT_EQ(store.GetString("name"), "Zip");
  EXPECT_EQ(store.GetString("digits"), "123");
  EXPECT_EQ(store.GetInt("digits", -1), -1);
  EXPECT_FALSE(store.HasKey("gone"));
  // A value read through another type's getter gives the default, but a whole number
  // serves a float key (a float would lose its fraction as an int).
  EXPECT_EQ(store.GetInt("reroll", 7), 7);
  EXPECT_EQ(store.GetFloat("coins", 7.0f), 250.0f);
  EXPECT_EQ(store.GetFloat("name", 7.0f), 7.0f);
  EXPECT_EQ(store.GetString("coins", "none"), "none");
  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_EQ(store.GetInt("coins", 3), 3);
}

TEST(PreferenceStore, AFramesChangesReachTheFileTogetherAtItsEnd) {
  testsupport::TempDir dir;
  const std::string path = dir.File("prefs.db");
  PreferenceStore store(path);
  const auto commits = store.CommitCount();
  store.SetInt("Player_Coins", 1);
  store.SetInt("Player_Coins", 2);
  store.SetString("Player_Name", "Zip");
  EXPECT_EQ(store.GetInt("Player_Coins"), 2);  // read back at once
  EXPECT_EQ(ReadFromFile(path, "Player_Coins"), "absent");
  EXPECT_EQ(store.UnsavedCount(), 2u);
  EndFrame(store);
  EXPECT_EQ(ReadFromFile(path, "Player_Coins"), "2");
  EXPECT_EQ(ReadFromFile(path, "Player_Name"), "Zip");
  EXPECT_EQ(store.CommitCount(), commits + 1);
  EXPECT_EQ(store.UnsavedCount(), 0u);
  EndFrame(store);  // nothing changed: no transaction
  EXPECT_EQ(store.CommitCount(), commits + 1);
}

// A purchase and what it bought stay together: commits and checkpoints inside an open
// group (nested too) write nothing of it, and the first commit after it writes it all.
TEST(PreferenceStore, AChangeGroupReachesTheFileWholeWhateverCommitsInItsMiddle) {
  testsupport::TempDir dir;
  const std::string path = dir.File("prefs.db");
  PreferenceStore store(path);
  store.SetInt("Player_Coins", 300);
  EndFrame(store);
  {
    PreferenceStore::ChangeGroup purchase(store);
    store.SetInt("Player_Coins", 200);
    EndFrame(store);
    store.Checkpoint();
    {
      PreferenceStore::ChangeGroup piece(store);
      store.SetInt("Character_Zippy_CurrentPieces", 3);
    }
    EXPECT_TRUE(store.InChangeGroup());
    EndFrame(store);
    store.SetFloat("Gacha_DuplicateRerollCount", 0.5f);
    EXPECT_EQ(ReadFromFile(path, "Player_Coins"), "300");
    EXPECT_EQ(ReadFromFile(path, "Character_Zippy_CurrentPieces"), "absent");
    EXPECT_EQ(store.UnsavedCount(), 3u);
  }
  EXPECT_FALSE(store.InChangeGroup());
  const auto commits = store.CommitCount();
  EndFrame(store);
  EXPECT_EQ(store.CommitCount(), commits + 1);  // one transaction
  EXPECT_EQ(ReadFromFile(path, "Player_Coins"), "200");
  EXPECT_EQ(ReadFromFile(path, "Character_Zippy_CurrentPieces"), "3");
  EXPECT_EQ(ReadFromFile(path, "Gacha_DuplicateRerollCount"), "0.5");
  EXPECT_EQ(store.UnsavedCount(), 0u);
}

TEST(PreferenceStore, CheckpointsKeepTheLogSmall) {
  testsupport::TempDir dir;
  const std::string wal = dir.File("prefs.db-wal");
  PreferenceStore store(dir.File("prefs.db"));
  // A long stream of frames, each changing a value: the log is folded back whenever
  // it passes the bound, in the background.
  std::uintmax_t largest = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    store.SetInt("Player_Coins", frame);
    store.SetString("Notes", std::string(300, static_cast<char>('a' + frame % 26)));
    EndFrame(store);
    if (frame % 50 == 0) largest = std::max(largest, fs::file_size(wal));
    std::this_thread::sleep_for(std::chrono::microseconds(100));  // still far faster than frames come
  }
  EXPECT_GE(store.CheckpointCount(), 1u);
  // Unbounded, the log would hold every frame: about 12 MB here.
  EXPECT_LT(largest, std::uintmax_t(4) << 20) << "the log grew far past its bound";
  store.WaitForCheckpoint();
  store.SetInt("Player_Coins", 1);
  EndFrame(store);
  EXPECT_LE(fs::file_size(wal), std::uintmax_t(1) << 20);  // started over, cut back to its limit
  EXPECT_EQ(store.GetInt("Player_Coins"), 1);
}

// ---------------------------------------------------------------------------------
// databases that cannot be used
// ---------------------------------------------------------------------------------

struct BrokenCase {
  const char* name;
  void (*make)(const std::string& path);
};

const BrokenCase kBrokenCases[] = {
    {"garbage bytes",
     [](const std::string& path) {
       std::ofstream out(path, std::ios::binary);
       for (int i = 0; i < 8192; ++i) out.put(static_cast<char>((i * 131 + 7) & 0xFF));
     }},
    {"a directory in its place", [](const std::string& path) { fs::create_directory(path); }},
    {"a truncated database",
     [](const std::string& path) {
       {
         PreferenceStore store(path);
         for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'x'));
       }
       fs::resize_file(path, 4096 + 100);
     }},
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenDatabase : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDatabase, IsSetAsideAndTheGameStartsOnDefaults) {
  const BrokenCase& c = GetParam();
  testsupport::TempDir dir;
  const std::string path = dir.File("prefs.db");
  c.make(path);
  const bool wasFile = fs::is_regular_file(path);
  const std::string before = wasFile ? FileText(path) : std::string();

  testsupport::LogCapture log;
  PreferenceStore store(path);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(store.CanSave());
  EXPECT_EQ(store.GetInt("coins", 42), 42);
  EXPECT_TRUE(store.SetInt("coins", 1));

  const auto aside = SetAsideFiles(dir.Path());
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(store.SetAsidePath(), aside.front().substr(0, store.SetAsidePath().size()));
  if (wasFile) {
    EXPECT_EQ(FileText(store.SetAsidePath()), before);  // moved, never rewritten
  }
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find(store.SetAsidePath()), std::string::npos) << log.Lines()[0];
}

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenDatabase, ::testing::ValuesIn(kBrokenCases), CaseName<BrokenCase>);

// A healthy database the game may not write this time: a passing problem, never a
// reason to throw the player's progress away.
struct UnwritableCase {
  const char* name;
  void (*before)(const std::string& dir);  // in the test, as the player's machine is
  void (*inChild)();                       // in the game's process, before it opens
  void (*after)(const std::string& dir);
};

const UnwritableCase kUnwritableCases[] = {
    {"no permission to write the file", [](const std::string& dir) { ::chmod((dir + "/prefs.db").c_str(), 0400); },
     [] {}, [](const std::string& dir) { ::chmod((dir + "/prefs.db").c_str(), 0600); }},
    {"a read-only directory", [](const std::string& dir) { ::chmod(dir.c_str(), 0500); }, [] {},
     [](const std::string& dir) { ::chmod(dir.c_str(), 0700); }},
    {"a full disk", [](const std::string&) {}, [] { LimitFileSize(0); }, [](const std::string&) {}},
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableDatabase : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableDatabase, IsKeptAndTheGameRunsOnWhatItRead) {
  const UnwritableCase& c = GetParam();
  testsupport::TempDir dir;
  const std::string path = dir.File("prefs.db");
  {
    PreferenceStore store(path);
    store.SetInt("coins", 13476);
    store.SetString("name", "Zip");
  }
  const std::string before = FileText(path);
  c.before(dir.Path());
  const std::string seen = InChild([&] {
    c.inChild();
    testsupport::LogCapture log;
    PreferenceStore store(path);
    std::string text = std::to_string(store.GetInt("coins")) + " " + store.GetString("name") +
                       " saves:" + (store.CanSave() ? "yes" : "no") + " errors:" + std::to_string(log.Errors().size());
    store.SetInt("coins", 1);  // play goes on in memory
    text += " now:" + std::to_string(store.GetInt("coins"));
    if (!log.Errors().empty()) text += " | " + log.Errors()[0];
    return text;
  });
  c.after(dir.Path());
  EXPECT_EQ(seen.substr(0, seen.find(" | ")), "13476 Zip saves:no errors:1 now:1") << seen;
  EXPECT_NE(seen.find("progress cannot be saved"), std::string::npos) << seen;
  EXPECT_EQ(FileText(path), before);
  EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());

  // The next launch, with the problem gone, uses the file again.
  PreferenceStore store(path);
  EXPECT_TRUE(store.CanSave());
  EXPECT_EQ(store.GetInt("coins"), 13476);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableDatabase, ::testing::ValuesIn(kUnwritableCases), CaseName<UnwritableCase>);

TEST(PreferenceStore, EmptyFileIsAFreshDatabase) {
  testsupport::TempDir dir;
  std::ofstream(dir.File("prefs.db")).close();
  testsupport::LogCapture log;
  PreferenceStore store(dir.File("prefs.db"));
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(store.SetInt("coins", 3));
  EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST(PreferenceStore, DatabaseHeldByAnotherProgramIsNotSetAside) {
  testsupport::TempDir dir;
  const std::string path = dir.File("prefs.db");
  { PreferenceStore(path).SetInt("coins", 7); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    testsupport::LogCapture log;
    PreferenceStore store(path);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(log.Errors().size(), 1u);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
  EXPECT_EQ(PreferenceStore(path).GetInt("coins"), 7);
}

TEST(PreferenceStore, FallsBackToMemoryWhenNoDatabaseCanBeMade) {
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  PreferenceStore store(dir.File("missing/dir/prefs.db"));
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_FALSE(store.CanSave());
  EXPECT_TRUE(store.SetInt("coins", 9));
  EXPECT_EQ(store.GetInt("coins"), 9);
  EXPECT_EQ(log.Errors().size(), 1u);
}

// ---------------------------------------------------------------------------------
// faults during play
// ---------------------------------------------------------------------------------

TEST(PreferenceStore, ADiskThatFillsMidRunLosesNothing) {
  testsupport::TempDir dir;
  const std::string path = dir.File("prefs.db");
  const std::string seen = InChild([&] {
    testsupport::LogCapture log;
    PreferenceStore store(path);
    int coins = 0;
    for (; coins < 20; ++coins) {
      store.SetInt("Player_Coins", coins);
      EndFrame(store);
    }
    // The disk is full: nothing more fits in the log.
    LimitFileSize(fs::file_size(path + "-wal"));
    for (int frame = 0; frame < 50; ++frame, ++coins) {
      store.SetInt("Player_Coins", coins);
      store.SetInt("Player_HighScore", 1000 + frame);
      EndFrame(store);
    }
    std::string text = "pending:" + std::to_string(store.UnsavedCount()) +
                       " refusals:" + std::to_string(log.Count("could not write")) +
                       " coinLines:" + std::to_string(log.Count("Player_Coins"));
    // Space again: the next change carries the waiting ones with it.
    LimitFileSize(RLIM_INFINITY);
    store.SetInt("Player_Coins", coins);
    EndFrame(store);
    text += " after:" + std::to_string(store.UnsavedCount()) + " again:" + std::to_string(log.Count("works again"));
    return text;
  });
  EXPECT_EQ(seen, "pending:2 refusals:1 coinLines:1 after:0 again:1");
  EXPECT_EQ(IntegrityCheck(path), "ok");
  PreferenceStore store(path);
  EXPECT_EQ(store.GetInt("Player_Coins"), 70);
  EXPECT_EQ(store.GetInt("Player_HighScore"), 1049);
}

TEST(PreferenceStore, ARemovedDirectoryIsMadeAgainWithEveryValue) {
  testsupport::TempDir dir;
  const std::string data = dir.File("data");
  fs::create_directory(data);
  const std::string path = data + "/prefs.db";
  {
    testsupport::LogCapture log;
    PreferenceStore store(path);
    store.SetInt("Player_Coins", 300);
    store.SetInt("Player_HighScore", 2433);
    EndFrame(store);
    fs::remove_all(data);
    store.SetInt("Player_Coins", 301);  // the next write notices
    EndFrame(store);
    EndFrame(store);  // and the frame after writes everything again
    EXPECT_EQ(log.Count("was removed while the game ran"), 1) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(ReadFromFile(path, "Player_HighScore"), "2433");
    fs::remove_all(data);
    store.Checkpoint();  // a pause notices as well
    EXPECT_EQ(ReadFromFile(path, "Player_Coins"), "301");
  }
  EXPECT_EQ(Mode(data), 0700u);
  EXPECT_EQ(Mode(path), 0600u);
  PreferenceStore store(path);
  EXPECT_EQ(store.GetInt("Player_Coins"), 301);
  EXPECT_EQ(store.GetInt("Player_HighScore"), 2433);
}

// ---------------------------------------------------------------------------------
// kill safety: a writer killed at random moments loses no frame it finished
// ---------------------------------------------------------------------------------

TEST(PreferenceStore, KilledWriterLosesNoAcknowledgedWrite) {
  testsupport::TempDir dir;
  const std::string path = dir.File("prefs.db");
  std::mt19937 random(12345);
  std::map<int, int> acknowledged;  // key index -> last value whose write returned
  int nextValue = 1;

  for (int round = 0; round < 20; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int firstValue = nextValue;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      PreferenceStore store(path);
      for (int value = firstValue;; ++value) {
        const int key = value % 97;
        store.SetInt("k" + std::to_string(key), value);
        if (value % 10 == 0) store.SetString("text" + std::to_string(key), std::string(500, 'a' + value % 26));
        EndFrame(store);
        if (store.UnsavedCount() != 0) ::_exit(3);
        if (::write(pipeFds[1], &value, sizeof value) != sizeof value) ::_exit(4);
      }
    }
    ::close(pipeFds[1]);
    int value = 0;
    // Every other round lets the writer get going first, so a loaded machine still
    // sees writes to kill; the others may kill it while it opens the store.
    if (round % 2 == 1 && ::read(pipeFds[0], &value, sizeof value) == sizeof value) {
      acknowledged[value % 97] = value;
      nextValue = value + 1;
    }
    ::usleep(2000 + random() % 40000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
    while (::read(pipeFds[0], &value, sizeof value) == sizeof value) {
      acknowledged[value % 97] = value;
      nextValue = value + 1;
    }
    ::close(pipeFds[0]);

    // A writer killed before it made the file (a slow start) leaves none, and has
    // acknowledged nothing; the store below then makes it.
    if (fs::exists(path)) ASSERT_EQ(IntegrityCheck(path), "ok") << "round " << round;
    else ASSERT_TRUE(acknowledged.empty()) << "round " << round;
    PreferenceStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.SetAsidePath(), "");
    for (const auto& [key, expected] : acknowledged) {
      // The child may have committed one more write than it managed to report.
      const int stored = store.GetInt("k" + std::to_string(key), -1);
      EXPECT_TRUE(stored == expected || stored == expected + 97) << "key " << key << " round " << round;
    }
  }
  EXPECT_GT(acknowledged.size(), 50u);
}

}  // namespace
