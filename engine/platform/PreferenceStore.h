#pragma once
// PreferenceStore: the flat key-value store everything the game remembers lives in.
//
// One SQLite database ("prefs.db" in the data directory) in WAL mode with
// synchronous=NORMAL: every Set/Delete is its own committed transaction before the
// call returns, so a crash or kill of the game never loses a write that returned.
// Automatic checkpoints are off: folding the WAL back into the database syncs the disk
// and stalls for tens of milliseconds, far longer than a frame. It happens instead at
// safe moments: Checkpoint() on pause, at quit (truncating, from the destructor), and
// on a background thread with its own connection (RequestCheckpoint()) at the end of a
// run and whenever the WAL grows past a size bound, so a change never waits for it.
//
// Each value keeps its type (int, float or string); reading a key with another
// type's getter gives the default, as for an absent key, except that an int reads as
// a float too.
//
// A database that cannot be opened or read is renamed aside (prefs.db.broken-<time>,
// never deleted), the game starts on defaults, and one log line says where the old
// file went. When no database can be made at all the store lives in memory.
// Main thread only.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
 public:
  /// WAL pages after which a commit triggers a checkpoint by itself (4 KiB pages).
  static constexpr int WalPageBound = 4096;

  /// Opens (or creates) the database at `path`; an empty path makes an in-memory store.
  explicit PreferenceStore(const std::string& path);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The game's store: "prefs.db" in Application::PersistentDataPath(), opened on first use.
  static PreferenceStore& Shared();
  /// Closes the game's store (a truncating checkpoint first); the next Shared() reopens it.
  static void CloseShared();
  /// Is the game's store open right now.
  static bool SharedIsOpen();

  /// Is anything stored under `key`.
  bool HasKey(std::string_view key);
  /// The int under `key`, or `defaultValue` when absent or not an int.
  int GetInt(std::string_view key, int defaultValue = 0);
  /// The float (or int) under `key`, or `defaultValue` when absent or a string.
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  /// The string under `key`, or `defaultValue` when absent or not a string.
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  /// Each setter writes and commits before it returns; false (with a log line) when the
  /// database refused the write.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  /// Removes `key`, committed.
  bool DeleteKey(std::string_view key);
  /// Removes every key, committed.
  bool DeleteAll();
  /// Every change is already committed when it returns; this only honours the WAL bound.
  void Flush();
  /// Folds the WAL into the database now (PASSIVE: never waits for a reader) and syncs
  /// it; `truncate` also empties the WAL file. Takes milliseconds: for pause and quit.
  void Checkpoint(bool truncate = false);
  /// Asks the background thread for a checkpoint and returns at once.
  void RequestCheckpoint();
  /// Asks the background thread for a checkpoint and waits until it is done (tests).
  void WaitForCheckpoint();

  /// False when the store fell back to memory (nothing will outlive the process).
  bool IsPersistent() const { return persistent_; }
  /// The database file ("" in memory).
  const std::string& Path() const { return path_; }
  /// Where an unreadable database was moved to during open ("" when none was).
  const std::string& SetAsidePath() const { return setAsidePath_; }
  /// Commits since the store was opened (benchmarks and tests).
  std::uint64_t CommitCount() const { return commits_; }
  /// Checkpoints run so far, bound-triggered ones included.
  std::uint64_t CheckpointCount() const { return checkpoints_.load(); }

 private:
  enum Statement { Select, Upsert, Remove, RemoveAll, StatementCount };

  bool OpenFile(const std::string& path, std::string& error);
  bool OpenMemory();
  void CloseDatabase();
  bool Prepare(std::string& error);
  sqlite3_stmt* Bound(Statement which, std::string_view key);
  bool Finish(sqlite3_stmt* statement, std::string_view key, const char* what);
  static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
  void StartCheckpointer();
  void StopCheckpointer();
  void CheckpointerLoop();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* statements_[StatementCount] = {};
  std::string path_;
  std::string setAsidePath_;
  bool persistent_ = false;
  bool checkpointDue_ = false;
  int lastRequestPages_ = 0;  // WAL size at the last bound-triggered request
  std::uint64_t commits_ = 0;
  std::atomic<std::uint64_t> checkpoints_{0};

  // The background checkpointer: its own connection, woken by RequestCheckpoint.
  std::thread checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  std::condition_variable checkpointDone_;
  bool checkpointRequested_ = false;
  bool checkpointRunning_ = false;
  bool stopping_ = false;
};

}  // namespace engine
