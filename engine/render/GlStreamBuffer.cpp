#include "engine/render/GlStreamBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/render/GlFrameSync.h"
#include "engine/render/GlStorage.h"

namespace engine {
namespace {

// Vertex attribute offsets must be multiples of 4; 16 keeps every write on a vec4.
constexpr std::size_t Alignment = 16;

std::size_t AlignUp(std::size_t n) { return (n + Alignment - 1) / Alignment * Alignment; }

}  // namespace

GlStreamBuffer::GlStreamBuffer(GLenum target, std::size_t bytesPerFrame) : target_(target) {
  glGenBuffers(1, &name_);
  Allocate(AlignUp(std::max<std::size_t>(bytesPerFrame, Alignment)));
}

GlStreamBuffer::~GlStreamBuffer() { glDeleteBuffers(1, &name_); }

void GlStreamBuffer::Allocate(std::size_t half) {
  half_ = half;
  glBindBuffer(target_, name_);
  // Draws already issued keep the old storage until the driver is done with them.
  glBufferData(target_, static_cast<GLsizeiptr>(2 * half_), nullptr, GL_DYNAMIC_DRAW);
  GlStorage::Note();
}

std::size_t GlStreamBuffer::Write(const void* data, std::size_t bytes) {
  if (frame_ != GlFrameSync::Frame()) {
    frame_ = GlFrameSync::Frame();
    used_ = 0;
  }
  std::size_t start = AlignUp(used_);
  if (start + bytes > half_) {
    // Fresh storage is read by nobody: this frame starts over in it.
    Allocate(AlignUp(std::max(half_ * 2, start + bytes)));
    start = 0;
  } else {
    glBindBuffer(target_, name_);
  }
  used_ = start + bytes;
  const std::size_t offset = static_cast<std::size_t>(GlFrameSync::Slot()) * half_ + start;
  if (bytes == 0) return offset;
  // Unsynchronised: the frame fences guarantee the driver no longer reads this half.
  void* target = glMapBufferRange(target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                  GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
  if (target) {
    std::memcpy(target, data, bytes);
    glUnmapBuffer(target_);
  } else {
    glBufferSubData(target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
  }
  return offset;
}

}  // namespace engine
