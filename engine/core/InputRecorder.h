#pragma once
// InputRecorder: writes a session's input as replay text while it is played: every
// change to engine::Input and every pause and focus event, each with its frame, and
// each frame's time step when steps are not fixed. The text lives in one buffer made
// at the start, so recording allocates nothing during play and a crash handler can
// write it out from a signal. Past the buffer's capacity the recording stops at the
// last whole frame.
//
// Text after the caller's header ("events" starts the events):
//   k <frame> <key code> <0|1>          key up / down
//   p <frame> <0|1> <x> <y>             pointer up / down at (x, y) screen pixels
//   m <frame> <x> <y>                   pointer moved
//   s <frame> <width> <height> <dpi>    screen size
//   a <frame> <0|1>                     application paused / resumed (1 = paused)
//   c <frame> <0|1>                     focus lost / gained (1 = focused)
//   f <frame> <seconds>                 the frame's time step
//   end <frame>                         the last frame of the session
// Numbers are exact (floats in hexadecimal notation). Frame 0 is the state at start.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/InputTap.h"

namespace engine {

class InputRecorder : public InputTap {
 public:
  static constexpr std::size_t DefaultCapacity = std::size_t{16} << 20;

  explicit InputRecorder(std::size_t capacity = DefaultCapacity);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// Starts a recording under `header` (lines of its own, newline-terminated): becomes
  /// the input tap and writes the screen as it is now as frame 0's event.
  void Start(std::string_view header);
  /// No longer the tap; the text stays.
  void Stop();
  /// Changes are kept only while armed: the app arms the recorder around the device and
  /// script input, so a bot that plays again on replay is not recorded twice.
  void SetArmed(bool armed) { armed_ = armed; }
  /// Keeps frame `frame`'s time step (call before the frame runs; not for fixed steps).
  void RecordStep(long long frame, float seconds);
  /// The frame events are stamped with (the running frame; 0 before the first).
  void SetFrame(long long frame) { frame_ = frame; }

  bool Recording() const { return recording_; }
  /// True once the buffer ran out (the recording ends at LastFrame()).
  bool Full() const { return full_; }
  /// The last frame the recording holds completely.
  long long LastFrame() const { return full_ ? fullFrame_ : frame_; }
  /// The whole text with its end line.
  std::string Text() const;
  /// Writes the whole text with its end line to `fd`. Async-signal-safe (write(2) only).
  void WriteTo(int fd) const;

  // InputTap
  void OnKey(KeyCode key, bool down) override;
  void OnPointer(bool down, Vector2 position) override;
  void OnPointerMove(Vector2 position) override;
  void OnScreen(Vector2 size, float dpi) override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;

 private:
  /// Appends a formatted line; past the capacity the recording is full.
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));

  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  long long frame_ = 0;
  long long fullFrame_ = 0;
  bool recording_ = false;
  bool armed_ = true;
  bool full_ = false;
};

}  // namespace engine
