#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

std::unique_ptr<PreferenceStore> g_shared;

const char* const kStatementTexts[] = {
    "SELECT value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Runs SQL that returns at most one text row (pragmas), giving that text.
bool QueryText(sqlite3* db, const char* sql, std::string& result, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    result = text ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_DONE;
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

bool Execute(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
  }
  return true;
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

}  // namespace

// ---------------------------------------------------------------------------------
// opening
// ---------------------------------------------------------------------------------

PreferenceStore::PreferenceStore(const std::string& path) {
  if (path.empty()) {
    OpenMemory();
    return;
  }
  std::string error;
  if (OpenFile(path, error)) return;
  const int code = db_ ? (sqlite3_extended_errcode(db_) & 0xFF) : SQLITE_OK;
  CloseDatabase();
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
    // A healthy database that another running copy of the game holds: never set aside.
    Log::Error("Preferences database " + path + " is in use by another program (" + error +
               "); saved values are kept in memory only for this run");
    OpenMemory();
    return;
  }

  std::string aside, moveError;
  if (!SetAside(path, aside, moveError)) {
    Log::Error("Preferences database " + path + " cannot be used (" + error + ") nor moved aside (" + moveError +
               "); saved values are kept in memory only for this run");
    OpenMemory();
    return;
  }
  std::string freshError;
  if (OpenFile(path, freshError)) {
    setAsidePath_ = aside;
    Log::Error("Preferences database " + path + " could not be read (" + error + "); it was moved to " + aside +
               " and the game starts on defaults");
    return;
  }
  CloseDatabase();
  Log::Error("Preferences database " + path + " could not be read (" + error + ") and was moved to " + aside +
             "; a new one cannot be made either (" + freshError + "); saved values are kept in memory only");
  OpenMemory();
}

PreferenceStore::~PreferenceStore() {
  StopCheckpointer();
  if (persistent_) Checkpoint(true);
  CloseDatabase();
}

bool PreferenceStore::OpenFile(const std::string& path, std::string& error) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = "a directory is in its place";
      return false;
    }
    if (::access(path.c_str(), R_OK | W_OK) != 0) {
      error = std::string("no permission to read and write it: ") + std::strerror(errno);
      return false;
    }
  } else {
    // Made here so that it is owner-only from the first byte; SQLite gives the WAL and
    // shared-memory files the database's mode.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = std::string("cannot create it: ") + std::strerror(errno);
      return false;
    }
    ::close(fd);
  }
  ::chmod(path.c_str(), 0600);

  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 200);
  std::string mode;
  if (!QueryText(db_, "PRAGMA journal_mode=WAL", mode, error)) return false;
  if (mode != "wal") {
    error = "cannot switch to WAL mode (" + mode + ")";
    return false;
  }
  if (!Execute(db_,
               "PRAGMA synchronous=NORMAL;"
               "PRAGMA wal_autocheckpoint=0;"
               "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
               error))
    return false;
  std::string check;
  if (!QueryText(db_, "PRAGMA quick_check", check, error)) return false;
  if (check != "ok") {
    error = "integrity check failed: " + check;
    return false;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    error = "it opens read-only";
    return false;
  }
  // A write proves the WAL can be made next to it (a read-only directory fails here).
  if (!Execute(db_, "BEGIN IMMEDIATE; COMMIT;", error)) return false;
  for (const char* side : {"-wal", "-shm"}) ::chmod((path + side).c_str(), 0600);
  if (!Prepare(error)) return false;
  sqlite3_wal_hook(db_, &PreferenceStore::OnWalCommit, this);
  path_ = path;
  persistent_ = true;
  StartCheckpointer();
  return true;
}

bool PreferenceStore::OpenMemory() {
  std::string error;
  persistent_ = false;
  path_.clear();
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, nullptr) !=
          SQLITE_OK ||
      !Execute(db_, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;", error) ||
      !Prepare(error)) {
    Log::Error("The in-memory preference store cannot be made: " + error);
    CloseDatabase();
    return false;
  }
  return true;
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

sqlite3_stmt* PreferenceStore::Bound(Statement which, std::string_view key) {
  sqlite3_stmt* statement = statements_[which];
  if (!statement) return nullptr;
  if (which != RemoveAll) sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return statement;
}

bool PreferenceStore::Finish(sqlite3_stmt* statement, std::string_view key, const char* what) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (rc != SQLITE_DONE) {
    Log::Error(std::string("The preference store refused to ") + what + " \"" + std::string(key) +
               "\": " + sqlite3_errmsg(db_));
    return false;
  }
  ++commits_;
  if (checkpointDue_) {
    checkpointDue_ = false;
    RequestCheckpoint();
  }
  return true;
}

int PreferenceStore::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
  auto* store = static_cast<PreferenceStore*>(self);
  // Past the bound, ask again only every few pages: one request per commit would keep
  // the checkpointer syncing the disk without pause while changes stream in.
  if (pages < WalPageBound) {
    store->lastRequestPages_ = 0;
  } else if (store->lastRequestPages_ == 0 || pages >= store->lastRequestPages_ + 16) {
    store->lastRequestPages_ = pages;
    store->checkpointDue_ = true;
  }
  return SQLITE_OK;
}

bool PreferenceStore::HasKey(std::string_view key) {
  sqlite3_stmt* statement = Bound(Select, key);
  if (!statement) return false;
  const bool found = sqlite3_step(statement) == SQLITE_ROW;
  sqlite3_reset(statement);
  return found;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
  sqlite3_stmt* statement = Bound(Select, key);
  if (!statement) return defaultValue;
  int value = defaultValue;
  if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER)
    value = static_cast<int>(sqlite3_column_int64(statement, 0));
  sqlite3_reset(statement);
  return value;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  sqlite3_stmt* statement = Bound(Select, key);
  if (!statement) return defaultValue;
  float value = defaultValue;
  if (sqlite3_step(statement) == SQLITE_ROW) {
    // A whole number saved for a float key (the old save file wrote "1" for 1.0) reads
    // as that number; a float never reads as an int, which would lose its fraction.
    const int type = sqlite3_column_type(statement, 0);
    if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) value = static_cast<float>(sqlite3_column_double(statement, 0));
  }
  sqlite3_reset(statement);
  return value;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  sqlite3_stmt* statement = Bound(Select, key);
  std::string value(defaultValue);
  if (!statement) return value;
  if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    value.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
  }
  sqlite3_reset(statement);
  return value;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  sqlite3_stmt* statement = Bound(Upsert, key);
  if (!statement) return false;
  sqlite3_bind_int64(statement, 2, value);
  return Finish(statement, key, "store");
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  sqlite3_stmt* statement = Bound(Upsert, key);
  if (!statement) return false;
  sqlite3_bind_double(statement, 2, static_cast<double>(value));
  return Finish(statement, key, "store");
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* statement = Bound(Upsert, key);
  if (!statement) return false;
  sqlite3_bind_text(statement, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  return Finish(statement, key, "store");
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  sqlite3_stmt* statement = Bound(Remove, key);
  return statement && Finish(statement, key, "delete");
}

bool PreferenceStore::DeleteAll() {
  sqlite3_stmt* statement = Bound(RemoveAll, {});
  return statement && Finish(statement, "*", "delete");
}

void PreferenceStore::Flush() {
  if (checkpointDue_) {
    checkpointDue_ = false;
    RequestCheckpoint();
  }
}

void PreferenceStore::Checkpoint(bool truncate) {
  checkpointDue_ = false;
  if (!db_ || !persistent_) return;
  if (truncate && checkpointer_.joinable()) {
    // Emptying the WAL needs the checkpoint lock the background thread may be holding.
    std::unique_lock<std::mutex> lock(checkpointMutex_);
    checkpointDone_.wait(lock, [this] { return !checkpointRunning_; });
  }
  const int rc = sqlite3_wal_checkpoint_v2(db_, "main", truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
                                           nullptr, nullptr);
  ++checkpoints_;
  if (rc != SQLITE_OK && rc != SQLITE_BUSY)
    Log::Warning(std::string("Preferences checkpoint of ") + path_ + " failed: " + sqlite3_errmsg(db_));
}

// ---------------------------------------------------------------------------------
// the background checkpointer
// ---------------------------------------------------------------------------------

void PreferenceStore::StartCheckpointer() {
  stopping_ = false;
  checkpointer_ = std::thread([this] { CheckpointerLoop(); });
}

void PreferenceStore::StopCheckpointer() {
  if (!checkpointer_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(checkpointMutex_);
    stopping_ = true;
  }
  checkpointWake_.notify_all();
  checkpointer_.join();
}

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
  std::unique_lock<std::mutex> lock(checkpointMutex_);
  while (true) {
    checkpointWake_.wait(lock, [this] { return checkpointRequested_ || stopping_; });
    if (stopping_) break;
    checkpointRequested_ = false;
    checkpointRunning_ = true;
    lock.unlock();
    // Only this thread touches its connection; the game's connection keeps committing
    // into the WAL while the older frames are copied into the database.
    // A connection finds out that the database is in WAL mode only by reading it.
    if (!db && (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
                sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr,
                             nullptr) != SQLITE_OK)) {
      sqlite3_close_v2(db);
      db = nullptr;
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
