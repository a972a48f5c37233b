#include "foundation/BWLog.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace Brindlewick {

namespace {

// The history keeps the latest lines in slots made once, at the first line: logging
// in the middle of play copies into room that is already there.
class History {
 public:
  static constexpr std::size_t Lines = 1024;
  static constexpr std::size_t LineRoom = 160;

  static History& Instance() {
    static History history;
    return history;
  }
  void Add(std::string_view line) {
    if (slots_.empty()) {
      slots_.resize(Lines);
      for (std::string& slot : slots_) slot.reserve(LineRoom);
    }
    slots_[next_].assign(line);
    next_ = (next_ + 1) % Lines;
    count_ = std::min(count_ + 1, Lines);
  }
  const std::vector<std::string>& Ordered() {
    ordered_.clear();
    for (std::size_t i = 0; i < count_; ++i) ordered_.push_back(slots_[(next_ + Lines - count_ + i) % Lines]);
    return ordered_;
  }
  void Clear() {
    next_ = 0;
    count_ = 0;
  }

 private:
  std::vector<std::string> slots_;
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  std::vector<std::string> ordered_;  // a copy in order for readers (tests, tools)
};

// The line being composed and the formatted message, kept between lines so a line that
// fits their room allocates nothing.
std::string WithLineRoom() {
  std::string made;
  made.reserve(History::LineRoom * 2);
  return made;
}
std::string& LineBuffer() {
  thread_local std::string line = WithLineRoom();
  return line;
}
std::string& FormatBuffer() {
  thread_local std::string text = WithLineRoom();
  return text;
}

std::optional<BWLog::Platform>& PlatformOverride() {
  static std::optional<BWLog::Platform> value;
  return value;
}

// ---- reading compiler signatures ----

// The qualified name of a signature: "static void ns::Game::Die(int)" -> "ns::Game::Die".
// Lambdas ("Game::Die()::<lambda()>") count as their enclosing function.
std::string_view QualifiedName(std::string_view signature) {
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < signature.size(); ++i) {
    const char c = signature[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0 && c == ' ') start = i + 1;
    else if (depth == 0 && c == '(') {
      // "operator()" and friends keep their parentheses.
      if (signature.substr(0, i).ends_with("operator")) continue;
      return signature.substr(start, i - start);
    }
  }
  return signature.substr(start);
}

// The last two components of "a::b<c::d>::e" split at the top-level "::": "b<c::d>" and
// "e" (the first empty for a name without "::"). Views into `name`: nothing is allocated.
struct LastComponents {
  std::string_view owner;
  std::string_view last;
};
LastComponents SplitLast(std::string_view name) {
  LastComponents parts;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    else if (name[i] == '>') --depth;
    else if (depth == 0 && name.compare(i, 2, "::") == 0) {
      parts.owner = name.substr(start, i - start);
      start = i + 2;
      ++i;
    }
  }
  parts.last = name.substr(start);
  return parts;
}

std::string_view WithoutTemplateArguments(std::string_view name) {
  const std::size_t open = name.find('<');
  return open == std::string_view::npos ? name : name.substr(0, open);
}

bool IsNamespace(std::string_view part) {
  return part == "{anonymous}" || part == "(anonymous namespace)" || part == "std" || part == "engine" ||
         part == "Brindlewick" || part == "testing";
}

struct FrameName {
  std::string className;
  std::string method;
};

// The class part of a signature as a view into it (the signature outlives the call):
// the component before the method, unless that is a namespace.
std::string_view ClassView(std::string_view signature) {
  const std::string_view owner = SplitLast(QualifiedName(signature)).owner;
  if (owner.empty() || IsNamespace(owner)) return {};
  return WithoutTemplateArguments(owner);
}

FrameName NameOf(std::string_view signature) {
  FrameName name;
  name.method = std::string(WithoutTemplateArguments(SplitLast(QualifiedName(signature)).last));
  name.className = std::string(ClassView(signature));
  return name;
}

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "binary(_ZN4Game3DieEv+0x1c) [0x...]" -> "Game::Die()", empty when unnamed.
std::string Demangled(const char* symbol) {
  std::string_view text(symbol);
  const std::size_t open = text.find('(');
  const std::size_t plus = text.find('+', open);
  if (open == std::string_view::npos || plus == std::string_view::npos || plus == open + 1) return {};
  const std::string mangled(text.substr(open + 1, plus - open - 1));
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                             std::free);
  return status == 0 && out ? std::string(out.get()) : mangled;
}

void AppendTraceLine(std::string& out, std::string_view className, std::string_view method, std::string_view file,
                     unsigned line) {
  fmt::format_to(std::back_inserter(out), "-   [{0}] {1}() ({2}) Ln:{3} \n", className, method, file, line);
}

// A frame known only by its symbol: no file or line is made up for it.
void AppendTraceLine(std::string& out, std::string_view className, std::string_view method) {
  fmt::format_to(std::back_inserter(out), "-   [{0}] {1}() \n", className, method);
}

// The trace: the caller's frame from its source location (the one frame whose file and
// line are known), then the frames beyond it that belong to a class, as far as the
// symbols tell. Free functions beyond the caller (main, start-up glue) say nothing a
// reader needs and are left out.
[[gnu::noinline]] std::string ComposeTrace(const std::source_location& where, int ownFrames) {
  std::string out;
  const FrameName caller = NameOf(where.function_name());
  AppendTraceLine(out, caller.className.empty() ? "NoClass" : caller.className, caller.method,
                  BaseName(where.file_name()), where.line());
  void* frames[64];
  const int count = backtrace(frames, 64);
  // Frames: this function, its callers inside BWLog (ownFrames of them), the caller.
  const int first = 1 + ownFrames + 1;
  if (count <= first) return out;
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
  if (!symbols) return out;
  for (int i = first; i < count; ++i) {
    const std::string signature = Demangled(symbols.get()[i]);
    if (signature.empty()) continue;
    const FrameName name = NameOf(signature);
    if (name.className.empty() && name.method == "main") break;  // nothing past main is ours
    if (!name.className.empty()) AppendTraceLine(out, name.className, name.method);
  }
  return out;
}

void AppendBracketed(std::string& out, const std::source_location& where) {
  const std::string_view className = ClassView(where.function_name());
  out += '[';
  out += className.empty() ? std::string_view("NoClass") : className;
  out += ']';
}

// `ownFrames`: the BWLog frames between this one and the caller (the public entry).
[[gnu::noinline]] void Write(engine::LogLevel level, std::string_view message, std::string_view color,
                             const std::source_location& where, int ownFrames) {
  const BWLog::Platform platform = BWLog::CurrentPlatform();
  // A log listener that logs in turn composes its line apart from the one being written.
  thread_local int writing = 0;
  std::string nested;
  std::string& line = writing == 0 ? LineBuffer() : nested;
  line.clear();
  struct Depth {
    Depth() { ++writing; }
    ~Depth() { --writing; }
  } depth;
  AppendBracketed(line, where);
  line += ' ';
  if (platform.inEditor && !color.empty()) {
    line += " <color=";
    line += color;
    line += '>';
    line += message;
    line += "</color> ";
  } else {
    line += message;
  }
  History::Instance().Add(line);
  if (!(BWLog::enableOnRelease || platform.inEditor || platform.debugBuild)) return;
  // Only warnings and errors carry the trace: they are the lines someone has to follow up.
  if (!platform.inEditor && level != engine::LogLevel::Info) {
    std::string traced = line + "\n" + ComposeTrace(where, ownFrames + 1);
    traced.pop_back();  // the last trace line's newline: the sinks end every line themselves
    engine::Log::Write(level, traced);
    return;
  }
  engine::Log::Write(level, line);
}

}  // namespace

BWLog::Platform BWLog::CurrentPlatform() {
  if (PlatformOverride()) return *PlatformOverride();
  return Platform{engine::Application::IsEditor(), engine::Application::IsDebugBuild()};
}
void BWLog::SetPlatform(Platform platform) { PlatformOverride() = platform; }
void BWLog::ResetPlatform() { PlatformOverride().reset(); }

std::string BWLog::ClassOf(std::string_view functionName) { return std::string(ClassView(functionName)); }

std::string BWLog::CallingClass(std::source_location where) {
  std::string out;
  AppendBracketed(out, where);
  return out;
}

[[gnu::noinline]] std::string BWLog::StackTrace(std::source_location where) { return ComposeTrace(where, 1); }

[[gnu::noinline]] void BWLog::Log(Message message, std::string_view color) {
  Write(engine::LogLevel::Info, message.text, color, message.where, 1);
}

[[gnu::noinline]] void BWLog::LogWarning(Message message, std::string_view color) {
  Write(engine::LogLevel::Warning, message.text, color, message.where, 1);
}

[[gnu::noinline]] void BWLog::LogError(Message message, std::string_view color) {
  Write(engine::LogLevel::Error, message.text, color, message.where, 1);
}

[[gnu::noinline]] void BWLog::WriteFormatted(const Message& message, fmt::format_args args) {
  std::string& text = FormatBuffer();
  text.clear();
  try {
    fmt::vformat_to(std::back_inserter(text), fmt::string_view(message.text.data(), message.text.size()), args);
  } catch (const fmt::format_error& e) {
    // A broken format must not take the caller down with it: keep the raw text.
    text.assign(message.text);
    text += " (format error: ";
    text += e.what();
    text += ')';
  }
  Write(engine::LogLevel::Info, text, {}, message.where, 1);
}

const std::vector<std::string>& BWLog::Logs() { return History::Instance().Ordered(); }
void BWLog::ClearLogs() { History::Instance().Clear(); }

}  // namespace Brindlewick
