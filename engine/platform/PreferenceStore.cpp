#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataDirectoryLock.h"

namespace engine {
namespace {

std::unique_ptr<PreferenceStore> g_shared;

const char* const kStatementTexts[] = {
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// A refused write is tried again with the next change, or after this long when
// nothing else changes.
constexpr auto RetryInterval = std::chrono::seconds(1);

constexpr std::size_t ArenaBytes = 64 * 1024;  // a few hundred keys; more come from the heap
constexpr std::size_t BatchReserve = 256;      // keys changed in one frame before the lists grow

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The codes that mean the file itself is bad, as opposed to the disk, the file system
// or the permissions refusing to let it be used.
bool IsDamage(int code) { return (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB; }

// Runs SQL that returns at most one text row (pragmas), giving that text.
int QueryText(sqlite3* db, const char* sql, std::string& result, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return rc;
  }
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    result = text ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_DONE;
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
}

int Execute(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return sqlite3_extended_errcode(db);
  }
  return SQLITE_OK;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

// Moves the database and its side files out of the way under one new name.
bool SetAside(const std::string& path, std::string& aside, std::string& error) {
  std::string base = path + ".broken-" + Timestamp();
  aside = base;
  for (int n = 2; Exists(aside); ++n) aside = base + "-" + std::to_string(n);
  if (Exists(path) && ::rename(path.c_str(), aside.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  // The WAL belongs to the old file: left in place it would be replayed into a new one.
  for (const char* side : {"-wal", "-shm"}) {
    if (Exists(path + side)) ::rename((path + side).c_str(), (aside + side).c_str());
  }
  return true;
}

// Makes every missing directory on the way to `directory`, owner-only; existing ones
// keep their mode.
bool MakeMissingDirectories(const std::string& directory) {
  if (directory.empty()) return true;
  struct stat st;
  if (::stat(directory.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::size_t slash = directory.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeMissingDirectories(directory.substr(0, slash))) return false;
  return ::mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

// ---------------------------------------------------------------------------------
// opening
// ---------------------------------------------------------------------------------

PreferenceStore::PreferenceStore(const std::string& path)
    : arenaBuffer_(new std::byte[ArenaBytes]), arena_(arenaBuffer_.get(), ArenaBytes), values_(&arena_) {
  values_.reserve(BatchReserve);
  dirty_.reserve(BatchReserve);
  batch_.reserve(BatchReserve);
  if (path.empty()) return;  // in memory by request: nothing to save to

  std::string error;
  OpenResult result = OpenFile(path, error);
  if (result == OpenResult::Opened && !ReadAll(db_, error))
    result = IsDamage(sqlite3_extended_errcode(db_)) ? OpenResult::Damaged : OpenResult::Unwritable;
  if (result == OpenResult::Opened) {
    path_ = path;
    persistent_ = true;
    StartThreads();
    return;
  }
  CloseDatabase();
  values_.clear();

  if (result == OpenResult::Unwritable) {
    // A healthy file the game may not write right now: never touched, read if it can be.
    ReadWhatCanBeRead(path);
    canSave_ = false;
    Log::Error("Preferences database " + path + " cannot be written (" + error + "); it is left as it is, the game " +
               "runs on the " + std::to_string(values_.size()) +
               " values it could read and progress cannot be saved this time");
    return;
  }

  std::string aside, moveError;
  if (!SetAside(path, aside, moveError)) {
    canSave_ = false;
    Log::Error("Preferences database " + path + " is damaged (" + error + ") and cannot be moved aside (" + moveError +
               "); the game starts on defaults and progress cannot be saved this time");
    return;
  }
  std::string freshError;
  if (OpenFile(path, freshError) == OpenResult::Opened) {
    setAsidePath_ = aside;
    path_ = path;
    persistent_ = true;
    Log::Error("Preferences database " + path + " is damaged (" + error + "); it was moved to " + aside +
               " and the game starts on defaults");
    StartThreads();
    return;
  }
  CloseDatabase();
  canSave_ = false;
  Log::Error("Preferences database " + path + " is damaged (" + error + ") and was moved to " + aside +
             "; a new one cannot be made either (" + freshError + "); progress cannot be saved this time");
}

PreferenceStore::~PreferenceStore() {
  if (groupDepth_ > 0) {
    // A group outliving its store is a programming error; what it changed is still written.
    Log::Error("The preference store closes inside a change group; its changes are written as they stand");
    groupDepth_ = 0;
  }
  Drain();
  if (!dirty_.empty())
    Log::Error("The preference store closes with " + std::to_string(dirty_.size()) + " values it could not write to " +
               path_ + " (" + outcomeError_ + ")");
  StopThreads();
  if (persistent_ && db_) {
    sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    ++checkpoints_;
  }
  CloseDatabase();
}

PreferenceStore::OpenResult PreferenceStore::OpenFile(const std::string& path, std::string& error) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = "a directory is in its place";
      return OpenResult::Damaged;
    }
    if (::access(path.c_str(), R_OK | W_OK) != 0) {
      error = std::string("no permission to read and write it: ") + std::strerror(errno);
      return OpenResult::Unwritable;
    }
  } else {
    // Made here so that it is owner-only from the first byte; SQLite gives the WAL and
    // shared-memory files the database's mode.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = std::string("cannot create it: ") + std::strerror(errno);
      return OpenResult::Unwritable;
    }
    ::close(fd);
  }

  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return db_ && IsDamage(sqlite3_extended_errcode(db_)) ? OpenResult::Damaged : OpenResult::Unwritable;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 200);
  const auto failed = [&](int code) { return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unwritable; };
  std::string mode;
  if (int rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode, error); rc != SQLITE_OK) return failed(rc);
  if (mode != "wal") {
    error = "cannot switch to WAL mode (" + mode + ")";
    return OpenResult::Unwritable;
  }
  if (int rc = Execute(db_,
                       "PRAGMA synchronous=NORMAL;"
                       "PRAGMA wal_autocheckpoint=0;"
                       "PRAGMA journal_size_limit=1048576;"  // the log file shrinks back when it starts over
                       "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
                       error);
      rc != SQLITE_OK)
    return failed(rc);
  std::string check;
  if (int rc = QueryText(db_, "PRAGMA quick_check", check, error); rc != SQLITE_OK) return failed(rc);
  if (check != "ok") {
    error = "integrity check failed: " + check;
    return OpenResult::Damaged;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    error = "it opens read-only";
    return OpenResult::Unwritable;
  }
  // A write proves the WAL can be made next to it (a read-only directory or a full
  // disk fails here).
  if (int rc = Execute(db_, "BEGIN IMMEDIATE; COMMIT;", error); rc != SQLITE_OK) return failed(rc);
  if (!Prepare(error)) return OpenResult::Unwritable;
  if (::stat(path.c_str(), &st) == 0) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
  sqlite3_wal_hook(db_, &PreferenceStore::OnWalCommit, this);
  return OpenResult::Opened;
}

bool PreferenceStore::ReadAll(sqlite3* db, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (!key) continue;
    const std::string_view name(key, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    auto it = values_.find(name);
    if (it == values_.end()) it = values_.emplace(std::pmr::string(name, &arena_), Entry(&arena_)).first;
    Slot& value = it->second.value;
    switch (sqlite3_column_type(statement, 1)) {
      case SQLITE_INTEGER:
        value.kind = Kind::Int;
        value.number = sqlite3_column_int64(statement, 1);
        break;
      case SQLITE_FLOAT:
        value.kind = Kind::Real;
        value.real = sqlite3_column_double(statement, 1);
        break;
      case SQLITE_TEXT:
        value.kind = Kind::Text;
        value.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                          static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
        break;
      default: break;  // NULL or a blob: not a value the game wrote
    }
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

void PreferenceStore::ReadWhatCanBeRead(const std::string& path) {
  if (!Exists(path)) return;
  // Read-only first (sees the WAL); where even that needs to write (a read-only
  // directory with no shared-memory file), the database file alone, taken as it is.
  const std::string immutable = "file:" + path + "?immutable=1";
  const std::pair<const char*, int> attempts[] = {
      {path.c_str(), SQLITE_OPEN_READONLY},
      {immutable.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
  };
  for (const auto& [name, flags] : attempts) {
    sqlite3* db = nullptr;
    std::string error;
    bool read = false;
    if (sqlite3_open_v2(name, &db, flags, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 200);
      read = ReadAll(db, error);
    }
    sqlite3_close_v2(db);
    if (read) return;
    values_.clear();
  }
}

bool PreferenceStore::Prepare(std::string& error) {
  for (int i = 0; i < StatementCount; ++i) {
    if (sqlite3_prepare_v3(db_, kStatementTexts[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr) !=
        SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

void PreferenceStore::CloseDatabase() {
  for (auto*& statement : statements_) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// ---------------------------------------------------------------------------------
// the shared store
// ---------------------------------------------------------------------------------

PreferenceStore& PreferenceStore::Shared() {
  if (!g_shared) g_shared = std::make_unique<PreferenceStore>(Application::PersistentDataPath() + "/prefs.db");
  return *g_shared;
}

void PreferenceStore::CloseShared() { g_shared.reset(); }

bool PreferenceStore::SharedIsOpen() { return g_shared != nullptr; }

// ---------------------------------------------------------------------------------
// values
// ---------------------------------------------------------------------------------

void PreferenceStore::Slot::CopyFrom(const Slot& other) {
  kind = other.kind;
  number = other.number;
  real = other.real;
  if (kind == Kind::Text) text.assign(other.text);
}

std::uint64_t PreferenceStore::Digest() const {
  std::vector<const Node*> present;
  for (const Node& node : values_)
    if (node.second.value.kind != Kind::Absent) present.push_back(&node);
  std::sort(present.begin(), present.end(), [](const Node* a, const Node* b) { return a->first < b->first; });
  // FNV-1a over key, kind and value, each field closed by a separator byte.
  std::uint64_t hash = 14695981039346656037ULL;
  auto mix = [&hash](const void* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      hash ^= static_cast<const unsigned char*>(data)[i];
      hash *= 1099511628211ULL;
    }
    const unsigned char separator = 0xff;
    hash ^= separator;
    hash *= 1099511628211ULL;
  };
  for (const Node* node : present) {
    const Slot& v = node->second.value;
    mix(node->first.data(), node->first.size());
    mix(&v.kind, sizeof v.kind);
    if (v.kind == Kind::Int) mix(&v.number, sizeof v.number);
    if (v.kind == Kind::Real) mix(&v.real, sizeof v.real);
    if (v.kind == Kind::Text) mix(v.text.data(), v.text.size());
  }
  return hash;
}

const PreferenceStore::Slot* PreferenceStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end() || it->second.value.kind == Kind::Absent) return nullptr;
  return &it->second.value;
}

PreferenceStore::Entry& PreferenceStore::Change(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::pmr::string(key, &arena_), Entry(&arena_)).first;
  if (persistent_) {
    MarkDirty(*it);
    freshChange_ = true;
  }
  return it->second;
}

void PreferenceStore::MarkDirty(Node& node) {
  if (node.second.dirty) return;
  node.second.dirty = true;
  dirty_.push_back(&node);
}

void PreferenceStore::MarkEverythingDirty() {
  for (Node& node : values_)
    if (node.second.value.kind != Kind::Absent) MarkDirty(node);
}

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const Slot* value = Find(key);
  return value && value->kind == Kind::Int ? static_cast<int>(value->number) : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const Slot* value = Find(key);
  // A whole number saved for a float key (the old save file wrote "1" for 1.0) reads
  // as that number; a float never reads as an int, which would lose its fraction.
  if (value && value->kind == Kind::Real) return static_cast<float>(value->real);
  if (value && value->kind == Kind::Int) return static_cast<float>(value->number);
  return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Slot* value = Find(key);
  if (value && value->kind == Kind::Text) return std::string(value->text);
  return std::string(defaultValue);
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  Slot& slot = Change(key).value;
  slot.kind = Kind::Int;
  slot.number = value;
  return true;
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  Slot& slot = Change(key).value;
  slot.kind = Kind::Real;
  slot.real = static_cast<double>(value);
  return true;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Slot& slot = Change(key).value;
  slot.kind = Kind::Text;
  slot.text.assign(value);
  return true;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  if (values_.find(key) != values_.end()) Change(key).value.kind = Kind::Absent;
  return true;
}

bool PreferenceStore::DeleteAll() {
  for (Node& node : values_) {
    if (persistent_) MarkDirty(node);
    node.second.value.kind = Kind::Absent;
  }
  freshChange_ = true;
  return true;
}

// ---------------------------------------------------------------------------------
// frames: hand-over to the writer and its outcome
// ---------------------------------------------------------------------------------

void PreferenceStore::CommitFrame() {
  // A group in progress goes out whole: its changes wait for the first commit after it.
  if (groupDepth_ > 0) return;
  // A writer still busy (a disk that stalls) keeps this frame's changes for the next
  // frame's end: the frame never waits for it here.
  if (!Collect(std::chrono::microseconds(0))) return;
  if (dirty_.empty() || !writer_.joinable()) return;
  // After a refusal, values that only wait are tried again now and then; a new change
  // goes out with the next frame and carries the waiting ones with it.
  if (refusing_ && !freshChange_ && std::chrono::steady_clock::now() - lastRefusal_ < RetryInterval) return;
  freshChange_ = false;
  // Each value is staged in its own entry, whose text keeps its buffer, so a steady
  // frame allocates nothing here.
  batch_.swap(dirty_);
  dirty_.clear();
  for (Node* node : batch_) {
    node->second.staged.CopyFrom(node->second.value);
    node->second.dirty = false;
  }
  inFlight_ = true;
  inFlightCount_ = batch_.size();
  {
    std::lock_guard<std::mutex> lock(writerMutex_);
    batchWaiting_ = true;
  }
  writerWake_.notify_one();
}

void PreferenceStore::WaitForWrites() { Collect(std::chrono::microseconds::max()); }

bool PreferenceStore::WaitForWrites(std::chrono::microseconds limit) {
  if (Collect(limit)) return true;
  ++lateCommits_;
  return false;
}

bool PreferenceStore::Collect(std::chrono::microseconds limit) {
  if (!inFlight_) return true;
  {
    std::unique_lock<std::mutex> lock(writerMutex_);
    const auto done = [this] { return !batchWaiting_ && !writerBusy_; };
    if (limit == std::chrono::microseconds::max()) writerDone_.wait(lock, done);
    else if (!writerDone_.wait_for(lock, limit, done)) return false;
  }
  inFlight_ = false;
  inFlightCount_ = 0;
  TakeOutcome();
  return true;
}

void PreferenceStore::TakeOutcome() {
  if (outcome_ == Outcome::Refused) {
    // Kept: each refused value goes out again with the next batch, in its newest form.
    std::string newlyRefused;
    for (Node* node : batch_) {
      MarkDirty(*node);
      const std::string_view key = node->first;
      if (refusedKeys_.insert(std::string(key)).second)
        newlyRefused.append(newlyRefused.empty() ? "" : ", ").append(key);
    }
    if (!newlyRefused.empty())
      Log::Error("The preference store could not write " + newlyRefused + " to " + path_ + " (" + outcomeError_ +
                 "); the values are kept and written as soon as the disk takes them");
    refusing_ = true;
    lastRefusal_ = std::chrono::steady_clock::now();
    outcome_ = Outcome::Written;
    return;
  }
  if (refusing_) {
    Log::Warning("The preference store wrote the " + std::to_string(refusedKeys_.size()) +
                 " values that had waited to " + path_ + "; saving works again");
    refusing_ = false;
    refusedKeys_.clear();
  }
  if (outcome_ == Outcome::Recreated) {
    Log::Warning("The preferences database " + path_ +
                 " was removed while the game ran; it was made again and every value is written again");
    DataDirectoryLock::Renew();
    MarkEverythingDirty();
  }
  outcome_ = Outcome::Written;
}

void PreferenceStore::Drain() {
  // Two rounds at most: a database made again needs every value written once more.
  for (int round = 0; round < 3 && (inFlight_ || !dirty_.empty()); ++round) {
    const bool wasRefusing = refusing_;
    refusing_ = false;  // at the close every value gets one more try
    WaitForWrites();
    CommitFrame();
    WaitForWrites();
    if (refusing_ && wasRefusing) break;
  }
}

void PreferenceStore::Checkpoint() {
  if (!persistent_) return;
  WaitForWrites();
  if (groupDepth_ > 0) {
    // Half a group must not reach the disk: fold what was committed, keep the rest.
    WaitForCheckpoint();
    return;
  }
  // The directory may have gone away since the last change: then everything is due.
  if (!DatabaseIsStillThere()) MarkEverythingDirty();
  Drain();
  WaitForCheckpoint();
}

// ---------------------------------------------------------------------------------
// the writer thread
// ---------------------------------------------------------------------------------

void PreferenceStore::StartThreads() {
  {
    std::lock_guard<std::mutex> lock(writerMutex_);
    stopping_ = false;
  }
  {
    std::lock_guard<std::mutex> lock(checkpointMutex_);
    checkpointStopping_ = false;
  }
  writer_ = std::thread([this] { WriterLoop(); });
  checkpointer_ = std::thread([this] { CheckpointerLoop(); });
}

void PreferenceStore::StopThreads() {
  if (writer_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(writerMutex_);
      stopping_ = true;
    }
    writerWake_.notify_all();
    writer_.join();
  }
  if (checkpointer_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(checkpointMutex_);
      checkpointStopping_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
  }
}

void PreferenceStore::WriterLoop() {
  std::unique_lock<std::mutex> lock(writerMutex_);
  while (true) {
    writerWake_.wait(lock, [this] { return batchWaiting_ || stopping_; });
    if (!batchWaiting_) break;
    writerBusy_ = true;
    batchWaiting_ = false;
    lock.unlock();
    std::string error;
    const Outcome outcome = WriteBatch(error);
    lock.lock();
    outcome_ = outcome;
    if (outcome == Outcome::Refused) outcomeError_ = error;
    writerBusy_ = false;
    writerDone_.notify_all();
  }
}

PreferenceStore::Outcome PreferenceStore::WriteBatch(std::string& error) {
  bool recreated = false;
  if (!db_ || !DatabaseIsStillThere()) {
    if (!MakeDatabaseAgain(error)) return Outcome::Refused;
    recreated = true;
  }
  const auto run = [this](sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
  };
  bool ok = run(statements_[Begin]);
  // Only the staged slots and the keys are read here: the main thread leaves both
  // alone while a batch is in flight, and map nodes never move.
  for (std::size_t i = 0; ok && i < batch_.size(); ++i) {
    const std::pmr::string& key = batch_[i]->first;
    const Slot& value = batch_[i]->second.staged;
    sqlite3_stmt* statement = statements_[value.kind == Kind::Absent ? Remove : Upsert];
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value.kind == Kind::Int) sqlite3_bind_int64(statement, 2, value.number);
    else if (value.kind == Kind::Real) sqlite3_bind_double(statement, 2, value.real);
    else if (value.kind == Kind::Text)
      sqlite3_bind_text(statement, 2, value.text.data(), static_cast<int>(value.text.size()), SQLITE_STATIC);
    ok = run(statement);
  }
  if (ok) ok = run(statements_[Commit]);
  if (!ok) {
    error = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) run(statements_[Rollback]);
    return Outcome::Refused;
  }
  ++commits_;
  if (writerCheckpointDue_) {
    writerCheckpointDue_ = false;
    if (sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
      ++checkpoints_;
  } else if (checkpointDue_) {
    checkpointDue_ = false;
    RequestCheckpoint();
  }
  return recreated ? Outcome::Recreated : Outcome::Written;
}

bool PreferenceStore::DatabaseIsStillThere() const {
  struct stat st;
  return ::stat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

bool PreferenceStore::MakeDatabaseAgain(std::string& error) {
  for (auto*& statement : statements_) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  if (!MakeMissingDirectories(DirectoryOf(path_))) {
    error = "its directory cannot be made again: " + std::string(std::strerror(errno));
    return false;
  }
  const std::string path = path_;
  if (OpenFile(path, error) != OpenResult::Opened) {
    for (auto*& statement : statements_) {
      sqlite3_finalize(statement);
      statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;  // the next batch tries again
    return false;
  }
  ++generation_;
  return true;
}

int PreferenceStore::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
  auto* store = static_cast<PreferenceStore*>(self);
  // Past the bound, ask again only every few pages: one request per commit would keep
  // the checkpointer syncing the disk without pause while changes stream in.
  if (pages < WalPageBound) {
    store->lastRequestPages_ = 0;
  } else if (pages >= 4 * WalPageBound) {
    // Changes stream in faster than the background thread can chase them (a headless
    // run, a burst): the writer folds the log itself, and its next commit starts it over.
    store->writerCheckpointDue_ = true;
  } else if (store->lastRequestPages_ == 0 || pages >= store->lastRequestPages_ + 16) {
    store->lastRequestPages_ = pages;
    store->checkpointDue_ = true;
  }
  return SQLITE_OK;
}

// ---------------------------------------------------------------------------------
// the background checkpointer
// ---------------------------------------------------------------------------------

void PreferenceStore::RequestCheckpoint() {
  if (!checkpointer_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(checkpointMutex_);
    checkpointRequested_ = true;
  }
  checkpointWake_.notify_one();
}

void PreferenceStore::WaitForCheckpoint() {
  if (!checkpointer_.joinable()) return;
  std::unique_lock<std::mutex> lock(checkpointMutex_);
  checkpointRequested_ = true;
  checkpointWake_.notify_one();
  checkpointDone_.wait(lock, [this] { return !checkpointRequested_ && !checkpointRunning_; });
}

void PreferenceStore::CheckpointerLoop() {
  sqlite3* db = nullptr;
  std::uint64_t generation = generation_.load();
  std::unique_lock<std::mutex> lock(checkpointMutex_);
  while (true) {
    checkpointWake_.wait(lock, [this] { return checkpointRequested_ || checkpointStopping_; });
    if (checkpointStopping_) break;
    checkpointRequested_ = false;
    checkpointRunning_ = true;
    lock.unlock();
    // A database made again is another file: the old connection would fold into the removed one.
    if (db && generation != generation_.load()) {
      sqlite3_close_v2(db);
      db = nullptr;
    }
    // Only this thread touches its connection; the writer keeps committing into the
    // WAL while the older frames are copied into the database.
    // A connection finds out that the database is in WAL mode only by reading it.
    if (!db) {
      generation = generation_.load();
      if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
          sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr,
                       nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
      }
    }
    // The WAL starts over only once every frame is copied back; frames committed while
    // a checkpoint ran are chased a few times before waiting for the next request.
    for (int attempt = 0; db && attempt < 4; ++attempt) {
      int logFrames = 0, copiedFrames = 0;
      if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames) != SQLITE_OK)
        break;
      ++checkpoints_;
      if (copiedFrames >= logFrames) break;
    }
    lock.lock();
    checkpointRunning_ = false;
    checkpointDone_.notify_all();
  }
  checkpointRunning_ = false;
  checkpointRequested_ = false;
  checkpointDone_.notify_all();
  lock.unlock();
  if (db) sqlite3_close_v2(db);
}

}  // namespace engine
