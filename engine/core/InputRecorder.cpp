/*
 * Listens to Input as its tap and appends each change as a line of text to a buffer allocated once
 * in the constructor. Start writes the header and the screen, the callbacks add lines stamped with
 * frame_, and Text or WriteTo add the end line on the way out without storing it, so either can be
 * called while recording goes on.
 */
#include "engine/core/InputRecorder.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// The end line, formatted without the C library so a signal handler may call it.
std::size_t FormatEndLine(char* out, long long frame) {
  char digits[24];
  std::size_t n = 0;
  unsigned long long v = frame < 0 ? 0ULL : static_cast<unsigned long long>(frame);
  // Digits come out last first and are copied back in reverse: 120 is held as 0, 2, 1 and written
  // as "end 120". The do-while gives frame 0 its one digit.
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  std::size_t length = 0;
  for (const char c : {'e', 'n', 'd', ' '}) out[length++] = c;
  while (n) out[length++] = digits[--n];
  out[length++] = '\n';
  return length;
}

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

InputRecorder::InputRecorder(std::size_t capacity) : buffer_(new char[capacity]), capacity_(capacity) {}

InputRecorder::~InputRecorder() { Stop(); }

void InputRecorder::Start(std::string_view header) {
  size_ = 0;
  full_ = false;
  frame_ = 0;
  if (header.size() + 64 > capacity_) {
    full_ = true;
    return;
  }
  std::memcpy(buffer_.get(), header.data(), header.size());
  size_ = header.size();
  // Must be set before the first Line, which writes nothing while it is false.
  recording_ = true;
  Line("events\n");
  Input::SetTap(this);
  const Vector2 screen = Input::ScreenSize();
  Line("s 0 %a %a %a\n", screen.x, screen.y, Input::ScreenDpi());
}

void InputRecorder::Stop() {
  // Leaves the tap alone if another one has taken over since Start.
  if (Input::Tap() == this) Input::SetTap(nullptr);
  recording_ = false;
}

void InputRecorder::Line(const char* format, ...) {
  if (!recording_ || full_) return;
  va_list args;
  va_start(args, format);
  const std::size_t room = capacity_ - size_;
  // n is the length the whole line needs, even when it was cut. size_ grows only on success, so a
  // cut line stays out of the text.
  const int n = std::vsnprintf(buffer_.get() + size_, room, format, args);
  va_end(args);
  // Keep room for the end line; a frame cut short is dropped from the replay.
  if (n < 0 || static_cast<std::size_t>(n) + 32 >= room) {
    full_ = true;
    // Running out in frame 10 makes 9 the last frame; in frame 0 it gives -1, which FormatEndLine
    // writes as 0.
    fullFrame_ = frame_ - 1;
    return;
  }
  size_ += static_cast<std::size_t>(n);
}

void InputRecorder::RecordStep(long long frame, float seconds) {
  frame_ = frame;
  Line("f %lld %a\n", frame, seconds);
}

void InputRecorder::OnKey(KeyCode key, bool down) {
  // The key is stored as its enum number ("k 12 2 1" is DownArrow pressed in frame 12), so
  // reordering KeyCode changes what saved recordings mean.
  if (armed_) Line("k %lld %d %d\n", frame_, static_cast<int>(key), down ? 1 : 0);
}
void InputRecorder::OnPointer(bool down, Vector2 p) {
  if (armed_) Line("p %lld %d %a %a\n", frame_, down ? 1 : 0, p.x, p.y);
}
void InputRecorder::OnPointerMove(Vector2 p) {
  if (armed_) Line("m %lld %a %a\n", frame_, p.x, p.y);
}
void InputRecorder::OnScreen(Vector2 size, float dpi) {
  if (armed_) Line("s %lld %a %a %a\n", frame_, size.x, size.y, dpi);
}
void InputRecorder::OnPause(bool paused) {
  if (armed_) Line("a %lld %d\n", frame_, paused ? 1 : 0);
}
void InputRecorder::OnFocus(bool focused) {
  if (armed_) Line("c %lld %d\n", frame_, focused ? 1 : 0);
}

std::string InputRecorder::Text() const {
  char end[40];
  const std::size_t n = FormatEndLine(end, LastFrame());
  std::string text(buffer_.get(), size_);
  text.append(end, n);
  return text;
}

void InputRecorder::WriteTo(int fd) const {
  WriteAll(fd, buffer_.get(), size_);
  char end[40];
  WriteAll(fd, end, FormatEndLine(end, LastFrame()));
}

}  // namespace engine
