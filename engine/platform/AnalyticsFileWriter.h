#pragma once
// AnalyticsFileWriter: appends analytics events to JSON Lines files in the data directory,
// on a thread of its own, so a frame never waits for the disk.
//
// Files: <data dir>/analytics/events.jsonl is the newest; when it would pass the file
// limit it becomes events.1.jsonl (events.1 becomes events.2, ...), and the oldest file
// past the count limit is deleted, so the folder never holds more than
// maxFiles x maxFileBytes. Files and folder are owner-only.
//
// One line per event, one JSON object, fields always in this order:
//   "time"    text, the wall clock when the event was reported, UTC with milliseconds,
//             "2027-01-04T09:00:12.345Z" (simulated in deterministic runs)
//   "session" text, the analytics service's session id: 16 lower-case hex digits, new
//             at every launch and after 30 minutes or more in the background
//   "name"    text, the event's name, e.g. "round_end"
//   "kind"    text, "custom" (the game's own events) or "standard" (the service's
//             standard tutorial and ad events)
//   "values"  object, the event's named values in the order they were set: booleans,
//             integers, reals (shortest text that reads back the same) or texts
// e.g.
//   {"time":"2027-01-04T09:01:10.000Z","session":"3f2a9c0d11b4e875","name":"round_end","kind":"custom","values":{"reason":"Enemy","distance":61,"score":118,"level_chunk_name":"Loops","player_age_days":1,"session_number":1}}
// A line is written whole or not at all; a reader skips a last line cut short by a kill.
//
// Appending copies the line into a buffer reserved up front (no heap allocation, no
// system call); the writer takes the waiting lines every WritePeriod. When the disk
// falls so far behind that the buffer is full, the event is dropped and counted.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/platform/AnalyticsDetails.h"

namespace engine {

class AnalyticsFileWriter {
 public:
  /// The writer looks for new lines this often (sooner when the buffer fills or on Flush):
  /// a kill loses at most this much.
  static constexpr std::chrono::milliseconds WritePeriod{100};

  struct Limits {
    std::size_t maxFileBytes = 1u << 20;     ///< a file is rotated before it passes this
    int maxFiles = 8;                        ///< events.jsonl and events.1 .. events.(maxFiles-1)
    std::size_t bufferBytes = 256u * 1024u;  ///< lines waiting for the disk
  };

  /// Writes into `directory`/analytics (made when the first line is written).
  explicit AnalyticsFileWriter(std::string directory, Limits limits);
  explicit AnalyticsFileWriter(std::string directory) : AnalyticsFileWriter(std::move(directory), Limits{}) {}
  /// Writes what is waiting, then stops the thread.
  ~AnalyticsFileWriter();
  AnalyticsFileWriter(const AnalyticsFileWriter&) = delete;
  AnalyticsFileWriter& operator=(const AnalyticsFileWriter&) = delete;

  /// Queues one event line; returns at once. False when it was dropped (buffer full).
  bool Append(WallClock::TimePoint time, std::string_view session, std::string_view name, bool standard,
              const AnalyticsDetails* details);
  /// Waits until every line queued so far is written (or failed): quit and tests.
  void Flush();

  /// The folder the files are in.
  const std::string& Folder() const { return folder_; }
  /// The newest file.
  const std::string& CurrentFile() const { return paths_.front(); }
  std::uint64_t LinesWritten() const { return written_.load(); }
  std::uint64_t LinesDropped() const { return dropped_.load(); }
  /// The last disk error, empty when none (read on the main thread to log it once).
  std::string TakeError();

  /// One event as its JSON line (with the final newline), into `out` (cleared first).
  static void FormatLine(std::string& out, WallClock::TimePoint time, std::string_view session, std::string_view name,
                         bool standard, const AnalyticsDetails* details);

 private:
  void Loop();
  void WriteOut(const std::string& lines);
  bool EnsureFile(std::size_t incoming);
  void Rotate();

  std::string folder_;
  Limits limits_;
  // Every file name, newest first, made up front: the writer thread allocates nothing
  // while it works (allocations are counted per frame, whichever thread makes them).
  std::vector<std::string> paths_;
  std::string line_;   // main thread's scratch, kept between events
  std::string front_;  // lines appended, waiting (guarded by mutex_)
  std::string back_;   // lines being written (writer thread)
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::uint64_t queued_ = 0, finished_ = 0;  // lines; guarded by mutex_
  bool stop_ = false;
  bool flushWanted_ = false;
  std::atomic<std::uint64_t> written_{0}, dropped_{0};
  std::string error_;  // guarded by mutex_
  int fd_ = -1;
  std::size_t fileBytes_ = 0;
  std::thread thread_;
};

}  // namespace engine
