/*
 * Turns replay text into a list of events and a table of time steps, then hands them out by frame.
 * Parse checks the whole text and fills both; Feed walks the list with a cursor that only moves
 * forward, writing to Input or sending pause and focus through the current Engine. StepOf is a
 * plain lookup that does not depend on the cursor. Feed sets the per-frame marks in Input, so
 * Input::BeginFrame has to come before it in a frame.
 */
#include "engine/core/InputPlayback.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Whole-word readers: a number with trailing garbage is refused.
bool ReadInteger(std::istringstream& words, long long& out) {
  std::string word;
  if (!(words >> word)) return false;
  char* end = nullptr;
  // end stops at the first character that is not part of the number: "12x" leaves it on the x and
  // is refused.
  out = std::strtoll(word.c_str(), &end, 10);
  return !word.empty() && *end == '\0';
}

bool ReadFloat(std::istringstream& words, float& out) {
  std::string word;
  if (!(words >> word)) return false;
  char* end = nullptr;
  // strtof also reads hexadecimal floats, the form InputRecorder writes with %a, so values come
  // back without rounding. Refusing NaN leaves it free to mean "no step" in steps_.
  out = std::strtof(word.c_str(), &end);
  return !word.empty() && *end == '\0' && std::isfinite(out);
}

bool ReadFlag(std::istringstream& words, bool& out) {
  long long v = 0;
  if (!ReadInteger(words, v) || (v != 0 && v != 1)) return false;
  out = v == 1;
  return true;
}

}  // namespace

bool InputPlayback::Parse(std::string_view text, const std::string& name, std::string& error) {
  // Gathered in locals and moved into the members only at the end, so a failed parse leaves an
  // earlier recording as it was.
  std::vector<std::pair<std::string, std::string>> header;
  std::vector<Event> events;
  std::vector<float> steps;
  long long lastFrame = -1;
  std::istringstream lines{std::string(text)};
  std::string line;
  int lineNumber = 0;
  bool inEvents = false;
  auto fail = [&](const std::string& what) {
    error = "replay " + name + ", line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  while (std::getline(lines, line)) {
    ++lineNumber;
    // getline leaves the \r of a Windows line end in place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (!inEvents) {
      if (line == "events") {
        inEvents = true;
        continue;
      }
      // Only the first space splits: "mode hard fast" gives "mode" and "hard fast". A line without
      // a space gets an empty value.
      const std::size_t space = line.find(' ');
      header.emplace_back(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
      continue;
    }
    // lastFrame stays -1 until the end line is read, so it doubles as the "end seen" flag.
    if (lastFrame >= 0) return fail("nothing may follow the end line");
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    Event e{};
    if (tag == "end") {
      if (!ReadInteger(words, lastFrame) || lastFrame < 0) return fail("end needs the last frame");
      continue;
    }
    if (!ReadInteger(words, e.frame) || e.frame < 0) return fail("expected a frame number after \"" + tag + "\"");
    // Feed stops at the first event past its frame, so an earlier frame listed behind a later one
    // would be applied late. Equal frames are allowed and keep their order in the text.
    if (!events.empty() && e.frame < events.back().frame) return fail("frames must not go back");
    bool ok = true;
    if (tag == "k") {
      long long key = 0;
      ok = ReadInteger(words, key) && key > 0 && key < static_cast<long long>(KeyCode::Count) && ReadFlag(words, e.on);
      e.kind = Kind::Key;
      e.key = static_cast<KeyCode>(key);
    } else if (tag == "p") {
      e.kind = Kind::Pointer;
      ok = ReadFlag(words, e.on) && ReadFloat(words, e.position.x) && ReadFloat(words, e.position.y);
    } else if (tag == "m") {
      e.kind = Kind::PointerMove;
      ok = ReadFloat(words, e.position.x) && ReadFloat(words, e.position.y);
    } else if (tag == "s") {
      e.kind = Kind::Screen;
      ok = ReadFloat(words, e.position.x) && ReadFloat(words, e.position.y) && ReadFloat(words, e.dpi);
    } else if (tag == "a" || tag == "c") {
      e.kind = tag == "a" ? Kind::Pause : Kind::Focus;
      ok = ReadFlag(words, e.on);
    } else if (tag == "f") {
      float step = 0.0f;
      if (!ReadFloat(words, step) || step < 0.0f) return fail("f needs a time step of 0 or more seconds");
      // The frame number decides the size of the table, so this limit bounds the memory one line
      // can ask for.
      if (e.frame > 100'000'000) return fail("frame " + std::to_string(e.frame) + " is too far");
      // With an empty table, a step for frame 3 makes four entries: 0 to 2 are NaN and 3 holds the
      // step.
      if (steps.size() <= static_cast<std::size_t>(e.frame))
        steps.resize(static_cast<std::size_t>(e.frame) + 1, std::numeric_limits<float>::quiet_NaN());
      steps[static_cast<std::size_t>(e.frame)] = step;
      continue;
    } else {
      return fail("unknown event \"" + tag + "\"");
    }
    if (!ok) return fail("the values of \"" + tag + "\" are not what it needs");
    std::string extra;
    if (words >> extra) return fail("unexpected \"" + extra + "\"");
    events.push_back(e);
  }
  if (!inEvents) return fail("no \"events\" line: this is not a replay");
  if (lastFrame < 0) return fail("the end line is missing (the file was cut short)");
  header_ = std::move(header);
  events_ = std::move(events);
  steps_ = std::move(steps);
  lastFrame_ = lastFrame;
  next_ = 0;
  return true;
}

const std::string* InputPlayback::Header(std::string_view key) const {
  // If a name appears twice, the first one wins.
  for (const auto& [k, v] : header_)
    if (k == key) return &v;
  return nullptr;
}

void InputPlayback::Feed(long long frame) {
  // After Feed(2), Feed(5) applies frames 3 to 5 in order, and a second Feed(5) does nothing.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Kind::Key: Input::SetKey(e.key, e.on); break;
      case Kind::Pointer: Input::SetPointer(e.on, e.position); break;
      case Kind::PointerMove: Input::MovePointer(e.position); break;
      case Kind::Screen: Input::SetScreen(e.position, e.dpi); break;
      case Kind::Pause:
        // The cursor has already moved on, so without an engine the event is passed over, not kept
        // for later.
        if (Engine::Exists()) Engine::Current().SendApplicationPause(e.on);
        break;
      case Kind::Focus:
        if (Engine::Exists()) Engine::Current().SendApplicationFocus(e.on);
        break;
    }
  }
}

float InputPlayback::StepOf(long long frame, float otherwise) const {
  // The negative check must come first: cast to size_t, -1 would become a huge index.
  if (frame < 0 || static_cast<std::size_t>(frame) >= steps_.size()) return otherwise;
  const float step = steps_[static_cast<std::size_t>(frame)];
  return std::isnan(step) ? otherwise : step;
}

}  // namespace engine
