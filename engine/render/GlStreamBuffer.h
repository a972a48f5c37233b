#pragma once
// GlStreamBuffer: a buffer for data that changes every frame (instance matrices, text
// quads, the interface's triangles). Its storage is made once, in two halves: each
// frame appends to the half GlFrameSync says the driver has finished with, so writing
// never waits for the driver and never asks it for new storage. A frame that needs
// more than a half grows the buffer once (warm-up), and it stays that size.
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

namespace engine {

class GlStreamBuffer {
 public:
  /// A buffer bound to `target` (GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER) with
  /// `bytesPerFrame` for each frame to start with.
  GlStreamBuffer(GLenum target, std::size_t bytesPerFrame);
  ~GlStreamBuffer();
  GlStreamBuffer(const GlStreamBuffer&) = delete;
  GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

  /// Copies `bytes` into this frame's half and returns their byte offset in the buffer,
  /// which stays bound to the target. An element buffer joins the bound vertex array.
  std::size_t Write(const void* data, std::size_t bytes);
  GLuint Name() const { return name_; }
  /// Bytes each frame may use before the buffer grows.
  std::size_t BytesPerFrame() const { return half_; }

 private:
  void Allocate(std::size_t half);

  GLenum target_;
  GLuint name_ = 0;
  std::size_t half_ = 0;
  std::size_t used_ = 0;  // bytes written in the current frame
  std::uint64_t frame_ = 0;
};

}  // namespace engine
