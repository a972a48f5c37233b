/*
 * Keeps one GL texture per texture id and uploads pixels only when the revision differs from the
 * last one uploaded. Destruction deletes the GL names, so it needs the context current.
 */
#include "engine/render/GlTextureCache.h"

#include "engine/render/GlStorage.h"
#include "engine/render/Texture.h"

namespace engine {

GlTextureCache::~GlTextureCache() {
  for (auto& [id, entry] : entries_) glDeleteTextures(1, &entry.id);
}

GLuint GlTextureCache::Bind(const Texture& texture) {
  auto [it, added] = entries_.try_emplace(texture.Id());
  Entry& e = it->second;
  if (added) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  // A new entry holds revision 0, so the first upload depends on the texture's revision not being
  // 0.
  if (e.revision == texture.Revision()) return e.id;
  // Rows are tightly packed: under GL's default alignment of 4, a 5-pixel Alpha8 row would be read
  // as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Coverage-only pictures are a quarter of the size; they sample as white with that alpha.
  const bool alpha = texture.Format() == TextureFormat::Alpha8;
  const GLenum format = alpha ? GL_RED : GL_RGBA;
  if (e.width == texture.Width() && e.height == texture.Height()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e.width, e.height, format, GL_UNSIGNED_BYTE, texture.Pixels().data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture.Width(), texture.Height(), 0, format,
                 GL_UNSIGNED_BYTE, texture.Pixels().data());
    GlStorage::Note();
    e.width = texture.Width();
    e.height = texture.Height();
    if (alpha) {
      const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
  }
  // Only level 0 is uploaded, so the minifying filter must not use mipmaps; GL's default would
  // leave the texture incomplete.
  const GLint filter = texture.Smooth() ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  const GLint wrap = texture.Repeat() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  e.revision = texture.Revision();
  return e.id;
}

}  // namespace engine
