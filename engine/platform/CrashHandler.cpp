#include "engine/platform/CrashHandler.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t PathBytes = 1024;
constexpr int MaxFrames = 64;

// Everything the signal path needs is set up at install: fixed buffers, a scratch file
// for the stack symbols, the home directory to hide.
struct CrashState {
  char reportPrefix[PathBytes] = {};  // ".../crashes/crash-"
  char version[64] = {};
  char home[PathBytes] = {};
  std::size_t homeSize = 0;
  int scratch = -1;                    // backtrace_symbols_fd writes here, the report reads it back
  CrashHandler::SectionWriter recording = nullptr;
  void* recordingContext = nullptr;
  std::atomic<bool> reporting{false};  // the first fatal event writes; a second one only dies
  bool installed = false;
  std::terminate_handler previousTerminate = nullptr;
};
CrashState g_state;
alignas(16) char g_signalStack[64 * 1024];

// ---- async-signal-safe writing ----

void Put(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}
void Put(int fd, const char* text) { Put(fd, text, std::strlen(text)); }

std::size_t FormatNumber(char* out, unsigned long long v) {
  char digits[24];
  std::size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  std::size_t length = 0;
  while (n) out[length++] = digits[--n];
  out[length] = '\0';
  return length;
}

/// Writes `text` with every occurrence of the home directory shown as "~".
void PutWithoutHome(int fd, const char* text, std::size_t size) {
  const std::size_t h = g_state.homeSize;
  std::size_t start = 0;
  for (std::size_t i = 0; h > 1 && i + h <= size;) {
    if (std::memcmp(text + i, g_state.home, h) == 0) {
      Put(fd, text + start, i - start);
      Put(fd, "~", 1);
      i += h;
      start = i;
    } else {
      ++i;
    }
  }
  Put(fd, text + start, size - start);
}

/// A symbol line "/some/dir/zippity(_ZN4Game3DieEv+0x1c) [0x5601]" without the directory.
void PutFrameLine(int fd, const char* line, std::size_t size) {
  std::size_t open = 0;
  while (open < size && line[open] != '(' && line[open] != ' ') ++open;
  std::size_t nameStart = 0;
  for (std::size_t i = 0; i < open; ++i)
    if (line[i] == '/') nameStart = i + 1;
  Put(fd, "  ", 2);
  Put(fd, line + nameStart, size - nameStart);
  Put(fd, "\n", 1);
}

void PutStack(int fd, int skip) {
  void* frames[MaxFrames];
  const int count = backtrace(frames, MaxFrames);
  if (g_state.scratch < 0 || count <= skip) return;
  if (::ftruncate(g_state.scratch, 0) != 0 || ::lseek(g_state.scratch, 0, SEEK_SET) != 0) return;
  backtrace_symbols_fd(frames + skip, count - skip, g_state.scratch);
  if (::lseek(g_state.scratch, 0, SEEK_SET) != 0) return;
  char line[1024];
  std::size_t used = 0;
  char chunk[512];
  ssize_t n;
  while ((n = ::read(g_state.scratch, chunk, sizeof chunk)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (chunk[i] == '\n') {
        PutFrameLine(fd, line, used);
        used = 0;
      } else if (used < sizeof line) {
        line[used++] = chunk[i];
      }
    }
  }
  if (used) PutFrameLine(fd, line, used);
}

void PutLogLine(const char* text, std::size_t size, void* context) {
  const int fd = *static_cast<int*>(context);
  Put(fd, "  ", 2);
  PutWithoutHome(fd, text, size);
  Put(fd, "\n", 1);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGABRT: return "SIGABRT (aborted)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    default: return "a fatal signal";
  }
}

/// Writes a whole report; `what` says what happened. Returns false when no file opened.
bool WriteReport(const char* what, const char* detail, int skipFrames) {
  char path[PathBytes + 64];
  std::size_t length = std::strlen(g_state.reportPrefix);
  if (length == 0) return false;
  std::memcpy(path, g_state.reportPrefix, length);
  length += FormatNumber(path + length, static_cast<unsigned long long>(std::time(nullptr)));
  path[length++] = '-';
  length += FormatNumber(path + length, static_cast<unsigned long long>(::getpid()));
  std::memcpy(path + length, ".new.txt", 9);
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  Put(fd, "Zippity crash report\nversion: ");
  Put(fd, g_state.version);
  Put(fd, "\nwhat happened: ");
  Put(fd, what);
  if (detail && *detail) {
    Put(fd, ": ");
    PutWithoutHome(fd, detail, std::strlen(detail));
  }
  Put(fd, "\n\nstack (innermost first):\n");
  PutStack(fd, skipFrames);
  Put(fd, "\nlast log lines (oldest first):\n");
  int target = fd;
  Log::VisitRecentLines(PutLogLine, &target);
  Put(fd, "\nrecording so far (save this part as a file and play it with --replay):\n");
  if (g_state.recording) g_state.recording(fd, g_state.recordingContext);
  else Put(fd, "(none: this session was not recorded; --record FILE records one)\n");
  ::close(fd);
  return true;
}

void OnFatalSignal(int signal) {
  if (!g_state.reporting.exchange(true)) WriteReport(SignalName(signal), nullptr, 2);
  // Die of the same signal, so the exit status (and a core dump) say what happened.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void OnTerminate() {
  if (!g_state.reporting.exchange(true)) {
    std::string detail = "(no exception)";
    if (const std::exception_ptr current = std::current_exception()) {
      try {
        std::rethrow_exception(current);
      } catch (const std::exception& e) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> type(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                    std::free);
        detail = std::string(status == 0 && type ? type.get() : typeid(e).name()) + ": " + e.what();
      } catch (...) {
        detail = "an exception that is not a std::exception";
      }
    }
    WriteReport("uncaught exception", detail.c_str(), 1);
  }
  // The abort below is ours: its signal writes no second report.
  std::abort();
}

void CopyInto(char* out, std::size_t size, const std::string& text) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

std::string Demangled(const std::string& line) {
  // "  zippity(_ZN4Game3DieEv+0x1c) [0x..]"
  const std::size_t open = line.find('(');
  const std::size_t plus = line.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
  const std::string mangled = line.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                              std::free);
  if (status != 0 || !name) return line;
  return line.substr(0, open + 1) + name.get() + line.substr(plus);
}

}  // namespace

void CrashHandler::Install(const std::string& dataDirectory, const std::string& version) {
  const std::string folder = dataDirectory + "/crashes";
  ::mkdir(folder.c_str(), 0700);
  CopyInto(g_state.reportPrefix, PathBytes, folder + "/crash-");
  CopyInto(g_state.version, sizeof g_state.version, version);
  const char* home = std::getenv("HOME");
  std::string homeText = home ? home : "";
  while (homeText.size() > 1 && homeText.back() == '/') homeText.pop_back();
  CopyInto(g_state.home, PathBytes, homeText);
  g_state.homeSize = std::strlen(g_state.home);
  if (g_state.scratch < 0) g_state.scratch = ::memfd_create("zippity-crash-stack", MFD_CLOEXEC);
  // The first backtrace loads the unwinder, which must not happen inside a signal.
  void* warm[2];
  backtrace(warm, 2);

  stack_t stack{};
  stack.ss_sp = g_signalStack;
  stack.ss_size = sizeof g_signalStack;
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int signal : FatalSignals) ::sigaction(signal, &action, nullptr);
  if (!g_state.installed) g_state.previousTerminate = std::set_terminate(OnTerminate);
  g_state.installed = true;
}

void CrashHandler::Uninstall() {
  if (!g_state.installed) return;
  for (const int signal : FatalSignals) ::signal(signal, SIG_DFL);
  std::set_terminate(g_state.previousTerminate);
  g_state.installed = false;
  g_state.recording = nullptr;
}

void CrashHandler::SetRecordingWriter(SectionWriter writer, void* context) {
  g_state.recordingContext = context;
  g_state.recording = writer;
}

std::vector<std::string> CrashHandler::FinishNewReports(const std::string& dataDirectory) {
  namespace fs = std::filesystem;
  std::vector<std::string> finished;
  std::error_code ec;
  const fs::path folder = fs::path(dataDirectory) / "crashes";
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = ".new.txt";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    std::ifstream in(entry.path());
    std::stringstream out;
    std::string line;
    bool inStack = false;
    while (std::getline(in, line)) {
      if (line.rfind("stack", 0) == 0) inStack = true;
      else if (line.empty()) inStack = false;
      else if (inStack) line = Demangled(line);
      out << line << '\n';
    }
    const fs::path target = folder / (name.substr(0, name.size() - suffix.size()) + ".txt");
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) continue;
    const std::string text = out.str();
    Put(fd, text.data(), text.size());
    if (::close(fd) == 0) fs::remove(entry.path(), ec);
    finished.push_back(target.string());
  }
  return finished;
}

std::string CrashHandler::WithoutHome(const std::string& path) {
  const char* home = std::getenv("HOME");
  std::string h = home ? home : "";
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  if (h.size() <= 1 || path.compare(0, h.size(), h) != 0) return path;
  if (path.size() > h.size() && path[h.size()] != '/') return path;
  return "~" + path.substr(h.size());
}

}  // namespace engine
