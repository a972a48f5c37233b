#pragma once
// InputTap: hears every change the writers make to engine::Input, and the application
// pause and focus the engine sends, in the order they happen. The replay recorder is
// one; at most one tap listens at a time.
#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class InputTap {
 public:
  virtual ~InputTap() = default;
  /// A key went down or up (only real changes are heard).
  virtual void OnKey(KeyCode key, bool down) = 0;
  /// The pointer went down or up at `position`, or moved while its state stayed.
  virtual void OnPointer(bool down, Vector2 position) = 0;
  virtual void OnPointerMove(Vector2 position) = 0;
  virtual void OnScreen(Vector2 size, float dpi) = 0;
  virtual void OnPause(bool paused) = 0;
  virtual void OnFocus(bool focused) = 0;
};

}  // namespace engine
