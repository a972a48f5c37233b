/*
 * Runs in two phases joined by the files in the crashes folder. At crash time, a signal or
 * terminate handler writes a raw ".new.txt" report out of buffers, descriptors and an alternate
 * stack that Install prepared in g_state and g_signalStack. At a later start, FinishNewReports
 * reads each raw report, demangles its stack lines, names bare offsets through addr2line and
 * writes the final ".txt". Install has to come before any crash, since without its path prefix no
 * report is opened. The reporting flag is set once and not cleared, so a process writes at most
 * one report.
 */
#include "engine/platform/CrashHandler.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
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

extern char** environ;

namespace engine {
namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t PathBytes = 1024;
constexpr int MaxFrames = 64;

// Everything the signal path needs is set up at install: fixed buffers, a scratch file
// for the stack symbols, the home directory to hide.
struct CrashState {
  // An empty prefix means Install has not run, and WriteReport then gives up.
  char reportPrefix[PathBytes] = {};  // ".../crashes/crash-"
  char version[64] = {};
  char build[64] = {};  // which executable: size and time, to symbolise later
  char home[PathBytes] = {};
  std::size_t homeSize = 0;
  int scratch = -1;  // backtrace_symbols_fd writes here, the report reads it back
  CrashHandler::SectionWriter recording = nullptr;
  void* recordingContext = nullptr;
  std::atomic<bool> reporting{false};  // the first fatal event writes; a second one only dies
  bool installed = false;
  std::terminate_handler previousTerminate = nullptr;
};
CrashState g_state;
// A stack overflow leaves no room on the normal stack, so the signal handler runs on this one.
alignas(16) char g_signalStack[64 * 1024];

// ---- async-signal-safe writing ----

void Put(int fd, const char* data, std::size_t size) {
  // A write may take only part of the data, so the loop goes on from where it stopped. An error
  // ends it and the rest is dropped.
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}
void Put(int fd, const char* text) { Put(fd, text, std::strlen(text)); }

// Writes `v` in decimal with a closing NUL and returns the length without it. Digits come out
// lowest first and are then reversed: 407 gives '7', '0', '4', then "407". The do loop makes 0
// come out as "0". `out` needs room for up to 20 digits and the NUL.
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
  // With HOME unset or "/", homeSize is at most 1 and nothing is replaced, otherwise every slash
  // would turn into "~". Example: with home "/home/u", the text "open /home/u/x" matches at i = 5,
  // so "open " and "~" go out, start moves to 12 and the tail "/x" follows after the loop.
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
  // Slashes count only up to the first '(' or blank, where the module path ends, so a slash later
  // in the line cannot move the start of the name.
  std::size_t open = 0;
  while (open < size && line[open] != '(' && line[open] != ' ') ++open;
  std::size_t nameStart = 0;
  for (std::size_t i = 0; i < open; ++i)
    if (line[i] == '/') nameStart = i + 1;
  Put(fd, "  ", 2);
  Put(fd, line + nameStart, size - nameStart);
  Put(fd, "\n", 1);
}

// Writes the current stack to `fd` without its `skip` innermost frames, which belong to the
// reporting itself. The symbols go by way of the scratch file because backtrace_symbols_fd writes
// straight to a descriptor, while each line still has to lose its directory.
void PutStack(int fd, int skip) {
  void* frames[MaxFrames];
  const int count = backtrace(frames, MaxFrames);
  if (g_state.scratch < 0 || count <= skip) return;
  // The scratch file is emptied and rewound before use so that no older text is left in it. After
  // the symbols are written, the offset stands at the end and has to go back to 0 before reading.
  if (::ftruncate(g_state.scratch, 0) != 0 || ::lseek(g_state.scratch, 0, SEEK_SET) != 0) return;
  backtrace_symbols_fd(frames + skip, count - skip, g_state.scratch);
  if (::lseek(g_state.scratch, 0, SEEK_SET) != 0) return;
  char line[1024];
  std::size_t used = 0;
  char chunk[512];
  ssize_t n;
  while ((n = ::read(g_state.scratch, chunk, sizeof chunk)) > 0) {
    // A line may be split between two chunks, so it is gathered in `line` across reads. Characters
    // beyond 1024 are dropped up to the next newline.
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

// The callback for Log::VisitRecentLines. `context` points to the report's descriptor, a local of
// WriteReport that lives through the whole visit.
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
  // The 64 extra bytes hold what follows the prefix: two numbers of at most 20 digits, a dash and
  // the suffix with its NUL, 50 bytes at most.
  char path[PathBytes + 64];
  std::size_t length = std::strlen(g_state.reportPrefix);
  if (length == 0) return false;
  std::memcpy(path, g_state.reportPrefix, length);
  // Seconds and process id make the name, for example "crash-1000-42.new.txt".
  length += FormatNumber(path + length, static_cast<unsigned long long>(std::time(nullptr)));
  path[length++] = '-';
  length += FormatNumber(path + length, static_cast<unsigned long long>(::getpid()));
  // Nine bytes: the eight characters of ".new.txt" and the closing NUL.
  std::memcpy(path + length, ".new.txt", 9);
  // O_EXCL makes the open fail when the name is already taken, so an existing report is not
  // overwritten.
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  Put(fd, "Zippity crash report\nversion: ");
  Put(fd, g_state.version);
  Put(fd, "\nbuild: ");
  Put(fd, g_state.build);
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

// The signal stays blocked while its handler runs, so the raised one waits until this function
// returns. By then the default action is back, and it ends the process.
void OnFatalSignal(int signal) {
  if (!g_state.reporting.exchange(true)) WriteReport(SignalName(signal), nullptr, 2);
  // Die of the same signal, so the exit status (and a core dump) say what happened.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Runs for an uncaught exception, before any signal. Setting the reporting flag here is what keeps
// the SIGABRT from std::abort from writing a report of its own.
void OnTerminate() {
  if (!g_state.reporting.exchange(true)) {
    std::string detail = "(no exception)";
    if (const std::exception_ptr current = std::current_exception()) {
      // The exception is thrown again only to learn its type and message. A std::runtime_error
      // with the text "no level" gives the detail "std::runtime_error: no level".
      try {
        std::rethrow_exception(current);
      } catch (const std::exception& e) {
        int status = 0;
        // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails,
        // the mangled name is used.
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

// Copies at most size - 1 bytes and always closes with a NUL, so longer text is cut. `size` must
// be at least 1.
void CopyInto(char* out, std::size_t size, const std::string& text) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

std::string Demangled(const std::string& line) {
  // "  zippity(_ZN4Game3DieEv+0x1c) [0x..]"
  const std::size_t open = line.find('(');
  const std::size_t plus = line.find('+', open == std::string::npos ? 0 : open);
  // A line with no symbol, such as "zippity(+0x1ebae5)", has the plus right after the parenthesis.
  // It is returned unchanged, which leaves it in the form OffsetIn looks for.
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
  const std::string mangled = line.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                              std::free);
  if (status != 0 || !name) return line;
  // Only the part between '(' and '+' is replaced: "(_ZN4Game3DieEv+0x1c)" becomes
  // "(Game::Die()+0x1c)".
  return line.substr(0, open + 1) + name.get() + line.substr(plus);
}

/// The running executable's size and modification time: the same build can name the
/// frames of a report by their offsets.
std::string BuildIdentity() {
  struct stat info {};
  if (::stat("/proc/self/exe", &info) != 0) return "unknown";
  return std::to_string(info.st_size) + "-" + std::to_string(info.st_mtime);
}

/// Names for frames known only by their offset in the executable ("zippity(+0x1ebae5)"),
/// from its symbols and line tables through binutils' addr2line when it is installed.
/// Returns one "function at File.cpp:42" a frame, or nothing.
std::vector<std::string> NameOffsets(const std::vector<std::string>& offsets) {
  if (offsets.empty()) return {};
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  std::error_code ec;
  // Resolved here: in addr2line, /proc/self/exe would be addr2line.
  const std::string executable = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) return {};
  std::vector<std::string> args = {"addr2line", "-f", "-C", "-e", executable};
  args.insert(args.end(), offsets.begin(), offsets.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The copy on descriptor 1 stays open in addr2line, while the pipe's own two descriptors close
  // there on exec. The parent must close its write end as well, or the read loop would never see
  // the end of the output. Reading comes before waitpid, so a full pipe cannot block the child for
  // good.
  posix_spawn_file_actions_adddup2(&files, out[1], 1);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const bool started = posix_spawnp(&pid, "addr2line", &files, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&files);
  ::close(out[1]);
  std::string text;
  char chunk[4096];
  ssize_t n;
  while (started && (n = ::read(out[0], chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  if (!started || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // With -f, addr2line prints two lines for each address, the function and then file:line. Any
  // other count would pair names with the wrong frames, so no names are returned at all.
  if (lines.size() != 2 * offsets.size()) return {};
  std::vector<std::string> names;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    std::string where = lines[2 * i + 1];
    // Only the file name: the build's source path may sit in someone's home.
    if (const std::size_t slash = where.rfind('/'); slash != std::string::npos) where = where.substr(slash + 1);
    // An unknown function gives an empty string instead of being left out, so that names[i] still
    // belongs to offsets[i].
    names.push_back(lines[2 * i] == "??" ? std::string() : lines[2 * i] + " at " + where);
  }
  return names;
}

/// The offset of a frame line "  zippity(+0x1ebae5)[0x...]" in the executable `module`, or "".
std::string OffsetIn(const std::string& line, const std::string& module) {
  const std::string start = "  " + module + "(+0x";
  if (line.rfind(start, 0) != 0) return {};
  const std::size_t end = line.find(')', start.size());
  // The start moves back by two to keep the "0x". For "  zippity(+0x1ebae5)", start is 13 long and
  // ')' stands at 19, so 8 characters from index 11 give "0x1ebae5".
  return end == std::string::npos ? std::string() : line.substr(start.size() - 2, end - start.size() + 2);
}

}  // namespace

void CrashHandler::Install(const std::string& dataDirectory, const std::string& version) {
  const std::string folder = dataDirectory + "/crashes";
  ::mkdir(folder.c_str(), 0700);
  CopyInto(g_state.reportPrefix, PathBytes, folder + "/crash-");
  CopyInto(g_state.version, sizeof g_state.version, version);
  CopyInto(g_state.build, sizeof g_state.build, BuildIdentity());
  const char* home = std::getenv("HOME");
  std::string homeText = home ? home : "";
  while (homeText.size() > 1 && homeText.back() == '/') homeText.pop_back();
  CopyInto(g_state.home, PathBytes, homeText);
  g_state.homeSize = std::strlen(g_state.home);
  // A file in memory, made once and kept when Install is called again.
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
  // Taken only the first time: on a second Install, set_terminate would return OnTerminate itself,
  // and Uninstall would then put that back.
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

// `context` is kept as a bare pointer and used only when a report is written, so it must stay
// valid until another writer is set or Uninstall clears this one.
void CrashHandler::SetRecordingWriter(SectionWriter writer, void* context) {
  g_state.recordingContext = context;
  g_state.recording = writer;
}

std::vector<std::string> CrashHandler::FinishNewReports(const std::string& dataDirectory) {
  namespace fs = std::filesystem;
  std::vector<std::string> finished;
  std::error_code ec;
  const fs::path folder = fs::path(dataDirectory) / "crashes";
  // A missing folder sets `ec` and the loop has nothing to visit, so the result is empty.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = ".new.txt";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    std::ifstream in(entry.path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Frames of this very build that only have an offset get their names.
    const std::string module = fs::read_symlink("/proc/self/exe", ec).filename().string();
    // Offsets mean something only in the executable that crashed. Reports of another build are
    // still demangled and renamed, but their offsets stay as they are.
    const bool sameBuild = std::find(lines.begin(), lines.end(), "build: " + BuildIdentity()) != lines.end();
    std::vector<std::size_t> unnamed;
    std::vector<std::string> offsets;
    bool inStack = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string& line = lines[i];
      // The stack section runs from its heading to the next empty line. Lines outside it are
      // copied unchanged.
      if (line.rfind("stack", 0) == 0) inStack = true;
      else if (line.empty()) inStack = false;
      else if (inStack) {
        line = Demangled(line);
        if (const std::string offset = OffsetIn(line, module); sameBuild && !offset.empty()) {
          unnamed.push_back(i);
          offsets.push_back(offset);
        }
      }
    }
    // One addr2line run serves the whole report. An empty result skips the loop below and leaves
    // the bare offsets in place.
    const std::vector<std::string> names = NameOffsets(offsets);
    for (std::size_t k = 0; k < names.size(); ++k)
      if (!names[k].empty()) lines[unnamed[k]] += "  " + names[k];
    std::stringstream out;
    for (const std::string& line : lines) out << line << '\n';
    const fs::path target = folder / (name.substr(0, name.size() - suffix.size()) + ".txt");
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The ".new.txt" file stays where it is, so the next start tries it again.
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
  // The match must end at a whole path component: with home "/home/u", "/home/u/x" becomes "~/x",
  // but "/home/user2" stays as it is.
  if (path.size() > h.size() && path[h.size()] != '/') return path;
  return "~" + path.substr(h.size());
}

}  // namespace engine
