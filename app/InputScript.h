#pragma once
// Scripted input (--input-script FILE): timed key, swipe and click events fed into
// engine::Input at given frames, so a run can be replayed exactly.
//
// One command per line; '#' starts a comment. Frames count from 1 (the first frame).
//   <frame> key <Up|Down|Left|Right|Escape|Space|Return|Tab|Backspace|F11|A..Z|0..9>
//                             press, release next frame
//   <frame> keydown <key>      /  <frame> keyup <key>
//   <frame> click <x> <y>                                    press, release next frame
//   <frame> swipe <x0> <y0> <x1> <y1> [frames]               drag over frames (default 6)
//   <frame> quit                                             end the run
// Positions are fractions of the screen (0..1, y down), so scripts fit any window size.
// Frames go up to 1,000,000,000 and a swipe lasts 1..3600 frames; anything else on a line
// is an error.
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

class InputScript {
 public:
  enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Quit };
  struct Event {
    long long frame;
    Kind kind;
    engine::KeyCode key = engine::KeyCode::None;
    engine::Vector2 position{0.0f};  // fraction of the screen
  };

  /// Parses a script. On an error returns false and sets `error` to a message naming the
  /// file, the line and what is wrong; nothing is kept.
  bool Load(const std::string& path, std::string& error);
  bool Parse(const std::string& text, const std::string& name, std::string& error);
  /// Feeds the events of `frame` into engine::Input. Returns false once a quit was read.
  bool Feed(long long frame);
  bool Finished() const { return next_ >= events_.size(); }
  const std::vector<Event>& Events() const { return events_; }

 private:
  std::vector<Event> events_;  // sorted by frame, stable
  std::size_t next_ = 0;
};
