#pragma once
// PreferenceStore: the flat key-value store everything the game remembers lives in.
//
// One SQLite database ("prefs.db" in the data directory) in WAL mode with
// synchronous=NORMAL (a commit survives a crash of the game). Every value is also held
// in memory: reads never touch the disk, and a change only updates memory and marks
// the key. CommitFrame(), run at the end of every frame, hands the frame's changes to
// a writer thread that commits them as one transaction; WaitForWrites(), run at the
// start of the next frame, waits for that commit, which has normally finished long
// before (it takes tens of microseconds, and the frame's drawing and presenting come
// in between). So no change waits for the disk, and a kill loses at most the changes
// of the frame that was running, never those of an earlier one. Only a disk that
// stalls longer than the frame start is willing to wait (FrameStartWaitLimit) lets
// the game go on before the last frame is on disk; the frames of the stall then go
// out together as soon as it ends.
//
// Faults, and what the store does about them:
//  * A database that is really damaged (not a database, fails its integrity check) is
//    renamed aside (prefs.db.broken-<time>, never deleted) and the game starts on
//    defaults, with one log line naming where the old file went.
//  * A file that cannot be written (no permission, a read-only file or directory, a
//    full disk, an I/O error, another program holding it) is left as it is: its values
//    are read read-only where possible, the game runs on them, CanSave() is false for
//    this run and the log says so. The next launch tries the file again.
//  * A write refused during play (the disk filled up) keeps the values pending: they
//    go out with the next write that succeeds. Each refused key is logged once.
//  * The database gone while the game runs (its directory removed): noticed at the
//    next write or pause, the directory and database are made again and every value
//    is written again, with a log line.
// Automatic checkpoints are off (they stall for tens of milliseconds). A background
// thread with its own connection folds the WAL back into the database whenever it
// passes WalPageBound pages, at the end of a run and on pause; the close truncates it.
// When changes stream in faster than that thread can follow (four times the bound),
// the writer thread folds it itself.
// A ChangeGroup keeps changes that belong together (a purchase and what it bought) in
// one transaction even when something commits in their middle: while a group is open
// nothing is handed over, and everything goes out with the first commit after it closes.
// Main thread only: the writer and checkpoint threads are the store's own.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <sys/types.h>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
 public:
  /// WAL pages (4 KiB each) past which a commit asks for a checkpoint: 256 KiB.
  static constexpr int WalPageBound = 64;
  /// How long the start of a frame waits for the last frame's commit at most.
  static constexpr std::chrono::microseconds FrameStartWaitLimit{1000};

  /// While it lives, no commit splits the store's changes: CommitFrame hands nothing
  /// over and Checkpoint folds only what was committed before. Groups nest; the
  /// changes reach the disk with the first CommitFrame after the outermost one closes.
  /// Close every group before the store itself.
  class ChangeGroup {
   public:
    explicit ChangeGroup(PreferenceStore& store) : store_(store) { ++store_.groupDepth_; }
    ~ChangeGroup() { --store_.groupDepth_; }
    ChangeGroup(const ChangeGroup&) = delete;
    ChangeGroup& operator=(const ChangeGroup&) = delete;

   private:
    PreferenceStore& store_;
  };

  /// Opens (or creates) the database at `path`; an empty path makes an in-memory store.
  explicit PreferenceStore(const std::string& path);
  /// Writes whatever is still pending, truncates the WAL and closes.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The game's store: "prefs.db" in Application::PersistentDataPath(), opened on first use.
  static PreferenceStore& Shared();
  /// Closes the game's store (everything pending written first); the next Shared() reopens it.
  static void CloseShared();
  /// Is the game's store open right now.
  static bool SharedIsOpen();

  /// Is anything stored under `key`.
  bool HasKey(std::string_view key) const;
  /// The int under `key`, or `defaultValue` when absent or not an int.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  /// The float (or int) under `key`, or `defaultValue` when absent or a string.
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  /// The string under `key`, or `defaultValue` when absent or not a string.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  /// Each setter takes effect at once for every reader and reaches the disk with the
  /// next CommitFrame.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  /// Removes `key` (on disk with the next CommitFrame).
  bool DeleteKey(std::string_view key);
  /// Removes every key (on disk with the next CommitFrame).
  bool DeleteAll();
  /// A fingerprint of every stored key and value (the same profile, the same number,
  /// whatever order the keys were written in): replays check that they start on the
  /// profile they were recorded on.
  std::uint64_t Digest() const;

  /// The end of a frame: hands the changes made since the last call to the writer
  /// thread as one transaction and returns at once. When the writer is still busy
  /// with an earlier frame's (a stalling disk), they wait for the next call.
  void CommitFrame();
  /// Waits until the changes handed over last are committed (or refused), then logs
  /// what went wrong, if anything. Returns at once when nothing is in flight.
  void WaitForWrites();
  /// The same, waiting `limit` at most; false (counted in LateCommits) when they are
  /// still being written.
  bool WaitForWrites(std::chrono::microseconds limit);
  /// A safe moment (pause): commits everything, checks that the database is still
  /// there, and folds the WAL into the database, waiting for all of it.
  void Checkpoint();
  /// Asks the background thread for a checkpoint and returns at once.
  void RequestCheckpoint();
  /// Asks the background thread for a checkpoint and waits until it is done.
  void WaitForCheckpoint();

  /// Do changes reach a database on disk this run.
  bool IsPersistent() const { return persistent_; }
  /// False when there is a database that cannot be written this run: the game runs on
  /// what it read and the player's progress will not be kept.
  bool CanSave() const { return canSave_; }
  /// The database file ("" in memory).
  const std::string& Path() const { return path_; }
  /// Where a damaged database was moved to during open ("" when none was).
  const std::string& SetAsidePath() const { return setAsidePath_; }
  /// Values changed but not yet on disk (refused writes included).
  std::size_t UnsavedCount() const { return dirty_.size() + inFlightCount_; }
  /// Transactions committed since the store was opened (benchmarks and tests).
  std::uint64_t CommitCount() const { return commits_.load(); }
  /// Frame starts that went on before the last frame's commit was done (benchmarks).
  std::uint64_t LateCommits() const { return lateCommits_; }
  /// Checkpoints run so far.
  std::uint64_t CheckpointCount() const { return checkpoints_.load(); }
  /// Is a ChangeGroup open.
  bool InChangeGroup() const { return groupDepth_ > 0; }

 private:
  // A value as stored; the text keeps its buffer from change to change.
  enum class Kind : unsigned char { Absent, Int, Real, Text };
  struct Slot {
    explicit Slot(std::pmr::memory_resource* arena) : text(arena) {}
    Kind kind = Kind::Absent;
    std::int64_t number = 0;
    double real = 0.0;
    std::pmr::string text;
    void CopyFrom(const Slot& other);
  };
  struct Entry {
    explicit Entry(std::pmr::memory_resource* arena) : value(arena), staged(arena) {}
    Slot value;   // what the game sees (main thread)
    Slot staged;  // what the writer is writing (the writer's while a batch is in flight)
    bool dirty = false;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  // Keys, values and the table itself live in an arena made at open, so that the
  // first change of a key in the middle of a run allocates nothing on the heap.
  using Values = std::pmr::unordered_map<std::pmr::string, Entry, KeyHash, std::equal_to<>>;
  using Node = Values::value_type;
  enum class OpenResult { Opened, Damaged, Unwritable };
  enum class Outcome { Written, Refused, Recreated };
  enum Statement { Upsert, Remove, Begin, Commit, Rollback, StatementCount };

  // opening (main thread at construction; the writer thread when the file is made again)
  OpenResult OpenFile(const std::string& path, std::string& error);
  bool ReadAll(sqlite3* db, std::string& error);
  void ReadWhatCanBeRead(const std::string& path);
  void CloseDatabase();
  bool Prepare(std::string& error);

  // values
  const Slot* Find(std::string_view key) const;
  Entry& Change(std::string_view key);
  void MarkDirty(Node& node);
  void MarkEverythingDirty();

  // the writer thread
  void StartThreads();
  void StopThreads();
  void WriterLoop();
  Outcome WriteBatch(std::string& error);
  bool DatabaseIsStillThere() const;
  bool MakeDatabaseAgain(std::string& error);
  bool Collect(std::chrono::microseconds limit);
  void TakeOutcome();
  void Drain();
  static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
  void CheckpointerLoop();

  std::unique_ptr<std::byte[]> arenaBuffer_;
  std::pmr::monotonic_buffer_resource arena_;
  Values values_;
  std::vector<Node*> dirty_;  // values changed since the last CommitFrame
  std::string path_;
  std::string setAsidePath_;
  bool persistent_ = false;
  bool canSave_ = true;

  // Owned by the writer thread while a batch is in flight, by the main thread otherwise.
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statements_[StatementCount] = {};
  std::vector<Node*> batch_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool checkpointDue_ = false;
  bool writerCheckpointDue_ = false;
  int lastRequestPages_ = 0;
  Outcome outcome_ = Outcome::Written;
  std::string outcomeError_;

  // Main thread only.
  int groupDepth_ = 0;  // open ChangeGroups
  bool inFlight_ = false;
  std::uint64_t lateCommits_ = 0;
  std::size_t inFlightCount_ = 0;
  bool refusing_ = false;     // the last write was refused
  bool freshChange_ = false;  // a change since the last hand-over
  std::chrono::steady_clock::time_point lastRefusal_{};
  std::unordered_set<std::string, KeyHash, std::equal_to<>> refusedKeys_;  // logged once each

  std::atomic<std::uint64_t> commits_{0};
  std::atomic<std::uint64_t> checkpoints_{0};
  std::atomic<std::uint64_t> generation_{0};  // bumped when the database file is made again

  std::thread writer_;
  std::mutex writerMutex_;
  std::condition_variable writerWake_;
  std::condition_variable writerDone_;
  bool batchWaiting_ = false;
  bool writerBusy_ = false;
  bool stopping_ = false;

  // The background checkpointer: its own connection, woken by RequestCheckpoint.
  std::thread checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  std::condition_variable checkpointDone_;
  bool checkpointRequested_ = false;
  bool checkpointRunning_ = false;
  bool checkpointStopping_ = false;
};

}  // namespace engine
