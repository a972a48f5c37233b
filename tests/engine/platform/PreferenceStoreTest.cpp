#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
    for (const char* file : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) EXPECT_EQ(Mode(dir.File(file)), 0600u) << file;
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

TEST(PreferenceStore, CheckpointsKeepTheLogBounded) {
  testsupport::TempDir dir;
  PreferenceStore store(dir.File("prefs.db"));
  // Past the bound the store asks for a checkpoint by itself.
  const int burst = PreferenceStore::WalPageBound + 200;
  for (int i = 0; i < burst; ++i) ASSERT_TRUE(store.SetInt("coins", i));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (store.CheckpointCount() == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(store.CheckpointCount(), 1u);

  // Once copied back the log is reused, not grown: bursts of changes (one page or
  // more each without checkpoints) leave it near one burst's size.
  for (int round = 0; round < 3; ++round) {
    store.WaitForCheckpoint();
    for (int i = 0; i < burst; ++i) ASSERT_TRUE(store.SetInt("coins", i));
  }
  EXPECT_LT(fs::file_size(dir.File("prefs.db-wal")), std::uintmax_t(burst * 2) * 4200);
  store.Checkpoint(true);
  EXPECT_EQ(fs::file_size(dir.File("prefs.db-wal")), 0u);
  EXPECT_EQ(store.GetInt("coins"), burst - 1);
}

// ---------------------------------------------------------------------------------
// databases that cannot be used
// ---------------------------------------------------------------------------------

struct BrokenCase {
  const char* name;
  void (*make)(const std::string& path);
  bool needsNonRoot;
};

const BrokenCase kBrokenCases[] = {
    {"garbage bytes",
     [](const std::string& path) {
       std::ofstream out(path, std::ios::binary);
       for (int i = 0; i < 8192; ++i) out.put(static_cast<char>((i * 131 + 7) & 0xFF));
     },
     false},
    {"a directory in its place", [](const std::string& path) { fs::create_directory(path); }, false},
    {"a truncated database",
     [](const std::string& path) {
       {
         PreferenceStore store(path);
         for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'x'));
       }
       fs::resize_file(path, 4096 + 100);
     },
     false},
    {"no permission to write",
     [](const std::string& path) {
       { PreferenceStore store(path); store.SetInt("coins", 5); }
       ::chmod(path.c_str(), 0400);
     },
     true},
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenDatabase : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDatabase, IsSetAsideAndTheGameStartsOnDefaults) {
  const BrokenCase& c = GetParam();
  if (c.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "running as root: file permissions do not stop root";
  testsupport::TempDir dir;
  const std::string path = dir.File("prefs.db");
  c.make(path);
  const bool wasFile = fs::is_regular_file(path);
  const std::string before = wasFile ? FileText(path) : std::string();

  testsupport::LogCapture log;
  PreferenceStore store(path);
  EXPECT_TRUE(store.IsPersistent());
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

INSTANTIATE_TEST_SUITE_P(Cases, BrokenDatabase, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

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
  EXPECT_TRUE(store.SetInt("coins", 9));
  EXPECT_EQ(store.GetInt("coins"), 9);
  EXPECT_EQ(log.Errors().size(), 1u);
}

// ---------------------------------------------------------------------------------
// kill safety: a writer killed at random moments loses nothing that was acknowledged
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
        if (!store.SetInt("k" + std::to_string(key), value)) ::_exit(3);
        if (value % 10 == 0) store.SetString("text" + std::to_string(key), std::string(500, 'a' + value % 26));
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

    ASSERT_EQ(IntegrityCheck(path), "ok") << "round " << round;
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
