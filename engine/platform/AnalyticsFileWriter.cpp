#include "engine/platform/AnalyticsFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/platform/JsonText.h"

namespace engine {
namespace {

using json_text::AppendInteger;
using json_text::AppendString;

void AppendReal(std::string& out, double value) {
  if (!std::isfinite(value)) {  // JSON has no infinities: a reader sees a missing value
    out.append("null");
    return;
  }
  char buffer[40];
  // A value that came from a float reads best at float precision (0.1f, not 0.100000001).
  const float narrow = static_cast<float>(value);
  const auto r = static_cast<double>(narrow) == value ? std::to_chars(buffer, buffer + sizeof buffer, narrow)
                                                      : std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, r.ptr);
  // keep reals reals: "3" would read back as an integer
  if (std::none_of(buffer, r.ptr, [](char c) { return c == '.' || c == 'e' || c == 'n'; })) out.append(".0");
}

}  // namespace

AnalyticsFileWriter::AnalyticsFileWriter(std::string directory, Limits limits)
    : folder_(std::move(directory) + "/analytics"), limits_(limits) {
  limits_.maxFiles = std::max(limits_.maxFiles, 1);
  paths_.push_back(folder_ + "/events.jsonl");
  for (int i = 1; i < limits_.maxFiles; ++i) paths_.push_back(folder_ + "/events." + std::to_string(i) + ".jsonl");
  front_.reserve(limits_.bufferBytes);
  back_.reserve(limits_.bufferBytes);
  line_.reserve(2048);
  thread_ = std::thread([this] { Loop(); });
}

AnalyticsFileWriter::~AnalyticsFileWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
  if (fd_ >= 0) ::close(fd_);
}

void AnalyticsFileWriter::FormatLine(std::string& out, WallClock::TimePoint time, std::string_view session,
                                     std::string_view name, bool standard, const AnalyticsDetails* details) {
  out.clear();
  // The time by hand: FormatUtc's text would be a new string every event.
  using namespace std::chrono;
  const sys_days day = floor<days>(time);
  const year_month_day ymd{day};
  const hh_mm_ss<WallClock::Duration> tod{time - day};
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(tod.hours().count()), static_cast<int>(tod.minutes().count()),
                static_cast<int>(tod.seconds().count()),
                static_cast<int>(duration_cast<milliseconds>(tod.subseconds()).count()));
  out.append("{\"time\":\"").append(stamp).append("\",\"session\":");
  AppendString(out, session);
  out.append(",\"name\":");
  AppendString(out, name);
  out.append(standard ? ",\"kind\":\"standard\",\"values\":{" : ",\"kind\":\"custom\",\"values\":{");
  if (details) {
    bool first = true;
    for (const AnalyticsDetails::Entry& e : *details) {
      if (!first) out.push_back(',');
      first = false;
      AppendString(out, e.key);
      out.push_back(':');
      switch (e.kind) {
        case AnalyticsDetails::Kind::Bool: out.append(e.boolValue ? "true" : "false"); break;
        case AnalyticsDetails::Kind::Int: AppendInteger(out, e.intValue); break;
        case AnalyticsDetails::Kind::Float: AppendReal(out, e.floatValue); break;
        case AnalyticsDetails::Kind::Text: AppendString(out, e.text); break;
      }
    }
  }
  out.append("}}\n");
}

bool AnalyticsFileWriter::Append(WallClock::TimePoint time, std::string_view session, std::string_view name,
                                 bool standard, const AnalyticsDetails* details) {
  FormatLine(line_, time, session, name, standard, details);
  {
    std::lock_guard lock(mutex_);
    if (front_.size() + line_.size() > limits_.bufferBytes) {
      dropped_.fetch_add(1);
      return false;
    }
    front_.append(line_);
    ++queued_;
    // The writer looks every WritePeriod by itself; waking it costs the frame a system
    // call, so only a filling buffer does.
    if (front_.size() < limits_.bufferBytes / 2) return true;
  }
  wake_.notify_one();
  return true;
}

void AnalyticsFileWriter::Flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = queued_;
  flushWanted_ = true;
  wake_.notify_one();
  done_.wait(lock, [&] { return finished_ >= target; });
}

std::string AnalyticsFileWriter::TakeError() {
  std::lock_guard lock(mutex_);
  std::string error;
  error.swap(error_);
  return error;
}

void AnalyticsFileWriter::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait_for(lock, WritePeriod,
                   [&] { return stop_ || flushWanted_ || front_.size() >= limits_.bufferBytes / 2; });
    if (front_.empty()) {
      if (stop_) break;
      flushWanted_ = false;
      finished_ = queued_;
      done_.notify_all();
      continue;
    }
    flushWanted_ = false;
    back_.swap(front_);
    const std::uint64_t lines = queued_;
    lock.unlock();
    WriteOut(back_);
    back_.clear();  // keeps its capacity for the next swap
    lock.lock();
    finished_ = lines;
    done_.notify_all();
  }
  finished_ = queued_;
  done_.notify_all();
}

// Writes the batch in as few writes as the file limit allows: whole lines only, so
// rotation always falls between lines and a file passes its limit only by a line that
// is longer than the limit itself.
void AnalyticsFileWriter::WriteOut(const std::string& lines) {
  std::size_t begin = 0;
  while (begin < lines.size()) {
    // the first line always goes; more while they fit the current file
    std::size_t end = lines.find('\n', begin);
    end = end == std::string::npos ? lines.size() : end + 1;
    if (!EnsureFile(end - begin)) return;  // the error is kept; these lines are lost
    std::uint64_t count = 1;
    while (end < lines.size()) {
      std::size_t next = lines.find('\n', end);
      next = next == std::string::npos ? lines.size() : next + 1;
      if (fileBytes_ + (next - begin) > limits_.maxFileBytes) break;
      end = next;
      ++count;
    }
    const std::size_t size = end - begin;
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd_, lines.data() + begin + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        std::lock_guard lock(mutex_);
        error_ = "analytics events cannot be written to " + CurrentFile() + ": " + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;  // tried again with the next batch
        return;
      }
      done += static_cast<std::size_t>(n);
    }
    fileBytes_ += size;
    written_.fetch_add(count);
    begin = end;
  }
}

bool AnalyticsFileWriter::EnsureFile(std::size_t incoming) {
  if (fd_ >= 0 && fileBytes_ > 0 && fileBytes_ + incoming > limits_.maxFileBytes) {
    ::close(fd_);
    fd_ = -1;
    Rotate();
  }
  if (fd_ >= 0) return true;
  if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) {
    std::lock_guard lock(mutex_);
    error_ = "the analytics folder " + folder_ + " cannot be made: " + std::strerror(errno);
    return false;
  }
  const std::string& path = CurrentFile();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    std::lock_guard lock(mutex_);
    error_ = "analytics events cannot be written to " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  fileBytes_ = ::fstat(fd_, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
  if (fileBytes_ > 0 && fileBytes_ + incoming > limits_.maxFileBytes) {  // a full file from an earlier launch
    ::close(fd_);
    fd_ = -1;
    Rotate();
    return EnsureFile(incoming);
  }
  return true;
}

void AnalyticsFileWriter::Rotate() {
  const int last = limits_.maxFiles - 1;
  ::unlink(paths_[last].c_str());
  for (int i = last - 1; i >= 0; --i) ::rename(paths_[i].c_str(), paths_[i + 1].c_str());
}

}  // namespace engine
