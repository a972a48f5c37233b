/*
 * Plays keys, clicks and swipes from a text file as if a player made them. Parse turns each line,
 * a frame number and a command, into one or more events, sorts them by frame and stores them. Feed
 * is then called with the current frame and passes on the events that are due, with `next_`
 * marking how far it has come. Frame numbers must not go down between calls, as events are not fed
 * twice.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// Far beyond any run (about 190 days at 60 frames a second), and small enough that a
// frame plus a swipe's length never overflows.
constexpr long long MaxFrame = 1'000'000'000;
// A swipe is a gesture: a minute of dragging is already far more than a finger makes.
constexpr long long MaxSwipeFrames = 3600;

bool InScreen(float v) { return v >= 0.0f && v <= 1.0f; }

bool ParseKey(const std::string& name, engine::KeyCode& key) {
  key = engine::KeyFromName(name);
  return key != engine::KeyCode::None;
}

}  // namespace

bool InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "input script " + path + ": the file cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

bool InputScript::Parse(const std::string& text, const std::string& name, std::string& error) {
  // Filled apart from `events_`, so a script with an error leaves the loaded one as it was.
  std::vector<Event> events;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    error = "input script " + name + ", line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  while (std::getline(lines, line)) {
    // Counted before blank lines and comments are skipped, so messages give the line number an
    // editor shows.
    ++lineNumber;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    long long frame;
    std::string command;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (!(words >> frame)) {
      // A failed read stores the type's limit when the number overflows and 0 when the text is no
      // number, which tells the two errors apart.
      if (words.fail() &&
          (frame == std::numeric_limits<long long>::max() || frame == std::numeric_limits<long long>::min()))
        return fail("the frame number is out of range (1.." + std::to_string(MaxFrame) + ")");
      return fail("expected a frame number first");
    }
    if (frame < 1) return fail("frames count from 1");
    if (frame > MaxFrame)
      return fail("frame " + std::to_string(frame) + " is past the last frame a script may use (" +
                  std::to_string(MaxFrame) + ")");
    if (!(words >> command)) return fail("expected a command after the frame number");
    if (command == "key" || command == "keydown" || command == "keyup") {
      std::string keyName;
      engine::KeyCode key;
      if (!(words >> keyName) || !ParseKey(keyName, key)) return fail("unknown key \"" + keyName + "\"");
      // "5 key W" presses at frame 5 and releases at 6; "keydown" alone holds the key until a
      // "keyup" line.
      if (command != "keyup") events.push_back({frame, Kind::KeyDown, key});
      if (command == "key") events.push_back({frame + 1, Kind::KeyUp, key});
      if (command == "keyup") events.push_back({frame, Kind::KeyUp, key});
    } else if (command == "click") {
      float x, y;
      if (!(words >> x >> y)) return fail("click needs x and y");
      if (!InScreen(x) || !InScreen(y)) return fail("click positions are fractions of the screen (0..1)");
      events.push_back({frame, Kind::PointerDown, engine::KeyCode::None, {x, y}});
      events.push_back({frame + 1, Kind::PointerUp, engine::KeyCode::None, {x, y}});
    } else if (command == "swipe") {
      float x0, y0, x1, y1;
      if (!(words >> x0 >> y0 >> x1 >> y1)) return fail("swipe needs x0 y0 x1 y1");
      if (!InScreen(x0) || !InScreen(y0) || !InScreen(x1) || !InScreen(y1))
        return fail("swipe positions are fractions of the screen (0..1)");
      long long span = 6;
      std::string spanText;
      if (words >> spanText) {
        std::size_t used = 0;
        try {
          span = std::stoll(spanText, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        // stoll stops at the first character that is no digit, so "12x" uses 2 of 3 characters and
        // is refused. Text without digits, or a number too large, throws and arrives here as 0.
        if (used == 0 || used != spanText.size())
          return fail("the swipe's length must be a number of frames, not \"" + spanText + "\"");
      }
      if (span < 1) return fail("a swipe lasts at least one frame");
      if (span > MaxSwipeFrames)
        return fail("a swipe lasts at most " + std::to_string(MaxSwipeFrames) + " frames, not " + spanText);
      events.push_back({frame, Kind::PointerDown, engine::KeyCode::None, {x0, y0}});
      // The moves start one frame after the press and the last, at t = 1, reaches the end point. A
      // swipe of 6 at frame 10 presses at 10, moves at 11 to 16 and releases at 17.
      for (long long i = 1; i <= span; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(span);
        events.push_back(
            {frame + i, Kind::PointerMove, engine::KeyCode::None, {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t}});
      }
      events.push_back({frame + span + 1, Kind::PointerUp, engine::KeyCode::None, {x1, y1}});
    } else if (command == "quit") {
      events.push_back({frame, Kind::Quit});
    } else {
      return fail("unknown command \"" + command + "\"");
    }
    std::string extra;
    if (words >> extra) return fail("unexpected \"" + extra + "\"");
  }
  // Lines may come in any frame order. The sort must be stable so that events of one frame keep
  // the script's order: with "5 key W" followed by "6 key W", the release at 6 stays ahead of the
  // new press at 6.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
  events_ = std::move(events);
  next_ = 0;
  return true;
}

bool InputScript::Feed(long long frame) {
  const engine::Vector2 screen = engine::Input::ScreenSize();
  // Takes earlier frames too, so events of a skipped frame arrive late instead of being lost.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const Event& e = events_[next_++];
    // Positions are stored as fractions and scaled at feeding time, so they follow the screen size
    // of the moment.
    const engine::Vector2 p = e.position * screen;
    switch (e.kind) {
      case Kind::KeyDown: engine::Input::SetKey(e.key, true); break;
      case Kind::KeyUp: engine::Input::SetKey(e.key, false); break;
      case Kind::PointerDown: engine::Input::SetPointer(true, p); break;
      case Kind::PointerMove: engine::Input::MovePointer(p); break;
      case Kind::PointerUp: engine::Input::SetPointer(false, p); break;
      // Returning false tells the caller to stop; events sorted after the quit are not fed by this
      // call, even those of the same frame.
      case Kind::Quit: return false;
    }
  }
  return true;
}
