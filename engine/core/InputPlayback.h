#pragma once
// InputPlayback: plays a recording made by InputRecorder back into engine::Input and
// the engine's pause and focus events, frame by frame, with the recorded time steps.
// The header lines before "events" are kept as name/value pairs for the caller to check.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class InputPlayback {
 public:
  /// Parses a recording. On an error returns false and sets `error` to a message naming
  /// `name`, the line and what is wrong; nothing is kept.
  bool Parse(std::string_view text, const std::string& name, std::string& error);

  /// The header value called `key`, or null when the header has none.
  const std::string* Header(std::string_view key) const;
  /// The last frame of the session.
  long long LastFrame() const { return lastFrame_; }
  /// Applies the events of every frame up to `frame` not applied yet (frame 0: the
  /// state at start). Allocates nothing.
  void Feed(long long frame);
  /// The recorded time step of `frame`, or `otherwise` when none was recorded.
  float StepOf(long long frame, float otherwise) const;

 private:
  enum class Kind : std::uint8_t { Key, Pointer, PointerMove, Screen, Pause, Focus };
  struct Event {
    long long frame;
    Kind kind;
    bool on = false;
    KeyCode key = KeyCode::None;
    Vector2 position{0.0f};
    float dpi = 0.0f;
  };
  std::vector<std::pair<std::string, std::string>> header_;
  std::vector<Event> events_;
  std::vector<float> steps_;  // by frame; NaN where none was recorded
  long long lastFrame_ = 0;
  std::size_t next_ = 0;
};

}  // namespace engine
