#pragma once
// GlStorage: counts how often our OpenGL code asks the driver for new storage (buffer
// data, texture images, render buffers). Storage asked for every frame piles up in the
// driver until it has drawn those frames; after warm-up a steady frame asks for none,
// which the render benchmark and tests check through this count.
#include <cstdint>

namespace engine {

class GlStorage {
 public:
  /// Called next to every glBufferData, glTexImage2D and glRenderbufferStorage.
  static void Note() { ++count_; }
  /// Requests since the program started.
  static std::uint64_t Count() { return count_; }

 private:
  static inline std::uint64_t count_ = 0;
};

}  // namespace engine
