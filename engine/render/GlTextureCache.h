#pragma once
// GlTextureCache: the GPU copies of our textures, made on first use and brought up to
// date when a texture's pixels change. An edit of a texture whose size stays the same
// rewrites the existing storage instead of asking the driver for new storage.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

namespace engine {

class Texture;

class GlTextureCache {
 public:
  GlTextureCache() = default;
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  /// Binds the up-to-date GPU copy of `texture` to GL_TEXTURE_2D of the active unit and returns it.
  GLuint Bind(const Texture& texture);

 private:
  struct Entry {
    GLuint id = 0;
    unsigned revision = 0;
    int width = 0, height = 0;
  };
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine
