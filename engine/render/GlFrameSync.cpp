#include "engine/render/GlFrameSync.h"

#include <epoxy/gl.h>

#include <chrono>

#include "engine/core/Log.h"

namespace engine {
namespace {

void WaitFor(GLsync fence) {
  // A frame takes milliseconds; a fence that stays unsignalled for seconds means a lost
  // context, and the game goes on rather than hanging.
  for (int tries = 0; tries < 5; ++tries) {
    const GLenum state = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    if (state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED || state == GL_WAIT_FAILED) return;
  }
  Log::Warning("The OpenGL driver has not finished a frame in 5 s; drawing on without waiting");
}

}  // namespace

void GlFrameSync::Begin() {
  const auto start = std::chrono::steady_clock::now();
  // Fence the previous frame's commands in its own slot (that slot's older fence was
  // waited for when the previous frame began).
  const int previous = Slot();
  if (fences_[previous]) glDeleteSync(static_cast<GLsync>(fences_[previous]));
  fences_[previous] = frame_ > 0 ? glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0) : nullptr;
  ++frame_;
  // The frame before the previous one wrote the slot this frame writes: wait until it is drawn.
  if (void*& older = fences_[Slot()]) {
    WaitFor(static_cast<GLsync>(older));
    glDeleteSync(static_cast<GLsync>(older));
    older = nullptr;
  }
  lastWait_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void GlFrameSync::Release() {
  for (void*& fence : fences_) {
    if (!fence) continue;
    WaitFor(static_cast<GLsync>(fence));
    glDeleteSync(static_cast<GLsync>(fence));
    fence = nullptr;
  }
}

}  // namespace engine
