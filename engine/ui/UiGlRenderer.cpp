// The OpenGL backend of the interface: streamed vertex and index buffers (fixed storage,
// reused frame after frame), a program per shading a command needs (texture, rounded
// corners, the grey-scale look, or none of them), a scissor per clipped command.
#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

#include "engine/render/GlFrameSync.h"
#include "engine/render/GlShader.h"
#include "engine/render/GlStorage.h"
#include "engine/render/GlStreamBuffer.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRenderer.h"

namespace engine {
namespace {

// Each command's program is built from these sources with only the shading it needs
// defined: a plain panel's pixels pay for no texture fetch, rounded-corner distance or
// grey, which a software rasteriser would otherwise evaluate for every pixel.
const char* const VertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aColor;
uniform vec2 uCanvas;
#ifdef SHADE_TEXTURE
out vec2 vUv;
#endif
#if defined(SHADE_ROUNDED) || defined(SHADE_GREY)
out vec2 vLocal;
out vec4 vShape;
#endif
out vec4 vColor;
void main() {
#ifdef SHADE_TEXTURE
  vUv = aUv;
#endif
#if defined(SHADE_ROUNDED) || defined(SHADE_GREY)
  vLocal = aLocal;
  vShape = aShape;
#endif
  vColor = aColor;
  gl_Position = vec4(aPosition / uCanvas * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const FragmentSource = R"(
#ifdef SHADE_TEXTURE
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if defined(SHADE_ROUNDED) || defined(SHADE_GREY)
in vec2 vLocal;
in vec4 vShape;
#endif
in vec4 vColor;
out vec4 fragColor;
void main() {
#ifdef SHADE_TEXTURE
  vec4 c = texture(uTexture, vUv) * vColor;
#else
  vec4 c = vColor;
#endif
#ifdef SHADE_GREY
  if (vShape.w > 0.5) {
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = vec3(grey);
  }
#endif
#ifdef SHADE_ROUNDED
  if (vShape.z > 0.0) {
    vec2 q = abs(vLocal) - (vShape.xy - vec2(vShape.z));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float aa = max(fwidth(d), 1e-4);
    c.a *= clamp(0.5 - d / aa, 0.0, 1.0);
  }
#endif
  fragColor = c;
}
)";

std::string ShadingDefines(std::uint8_t shading) {
  std::string s = "#version 330 core\n";
  if (shading & UiShading::Texture) s += "#define SHADE_TEXTURE\n";
  if (shading & UiShading::Rounded) s += "#define SHADE_ROUNDED\n";
  if (shading & UiShading::Grey) s += "#define SHADE_GREY\n";
  return s;
}

class UiGlRenderer : public UiRenderer {
 public:
  ~UiGlRenderer() override {
    if (white_) glDeleteTextures(1, &white_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (GLuint p : programs_)
      if (p) glDeleteProgram(p);
  }

  bool Init(std::string& error) {
    // The program that does everything proves the context. The cheaper ones are built
    // now too (a few milliseconds), so that no frame waits for a compile; one the driver
    // refuses is drawn by the full program instead, the same picture at a higher cost.
    if (!BuildProgram(UiShading::All, error)) return false;
    for (std::uint8_t shading = 0; shading < UiShading::All; ++shading) {
      std::string refused;
      if (!BuildProgram(shading, refused)) Log::Warning(refused);
    }
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    for (GLuint a = 0; a <= 4; ++a) glEnableVertexAttribArray(a);
    // a screen full of panels; grows once if a frame needs more
    vertices_ = std::make_unique<GlStreamBuffer>(GL_ARRAY_BUFFER, 8192 * sizeof(UiVertex));
    indices_ = std::make_unique<GlStreamBuffer>(GL_ELEMENT_ARRAY_BUFFER, 12288 * sizeof(std::uint32_t));
    glBindVertexArray(0);
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    GlStorage::Note();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (glGetError() != GL_NO_ERROR) {
      error = "interface renderer: OpenGL set-up failed";
      return false;
    }
    return true;
  }

  int DrawCalls() const override { return drawCalls_; }

  void Draw(const UiDrawList& list, const PixelRect& viewport, const Vector2& drawable) override {
    drawCalls_ = 0;
    if (list.Indices().empty() || viewport.width <= 0 || viewport.height <= 0) return;
    // Drawn without the world renderer this frame (its tests, a bare interface): this
    // draw is a frame of its own.
    if (GlFrameSync::Frame() == lastFrame_) GlFrameSync::Begin();
    lastFrame_ = GlFrameSync::Frame();
    const int drawableHeight = static_cast<int>(drawable.y);
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE);
    const GLboolean blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport.x, drawableHeight - viewport.y - viewport.height, viewport.width, viewport.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    if (framesDrawn_ < 2 && ++framesDrawn_ == 2) PrepareShadings();  // the first frame is shown at once
    StreamVertices(list.Vertices().data(), list.Vertices().size());
    // with the vertex array bound, the element buffer joins it
    const std::size_t indexBase =
        indices_->Write(list.Indices().data(), list.Indices().size() * sizeof(std::uint32_t));
    const float kx = viewport.width / Canvas::ReferenceWidth, ky = viewport.height / Canvas::ReferenceHeight;
    GLuint used = 0;
    for (const UiDrawCommand& c : list.Commands()) {
      if (c.indexCount == 0) continue;
      if (c.clipped) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport.x + static_cast<GLint>(c.clip.x * kx),
                  drawableHeight - viewport.y - viewport.height + static_cast<GLint>(c.clip.y * ky),
                  static_cast<GLsizei>(c.clip.width * kx + 0.5f), static_cast<GLsizei>(c.clip.height * ky + 0.5f));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      const GLuint program = ProgramFor(c.shading);
      if (program != used) glUseProgram(used = program);
      if (c.shading & UiShading::Texture) {
        if (c.texture) textures_.Bind(*c.texture);
        else glBindTexture(GL_TEXTURE_2D, white_);
      }
      glDrawElements(
          GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
          reinterpret_cast<void*>(indexBase + static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)));
      ++drawCalls_;
    }
    glBindVertexArray(0);
    glUseProgram(0);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    else glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, static_cast<GLsizei>(drawable.x), drawableHeight);
  }

 private:
  // with the vertex array bound
  void StreamVertices(const UiVertex* vertices, std::size_t count) {
    const std::size_t base = vertices_->Write(vertices, count * sizeof(UiVertex));
    const GLsizei stride = sizeof(UiVertex);
    auto at = [base](std::size_t member) { return reinterpret_cast<void*>(base + member); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, local)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shape)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, color)));
  }

  // The software driver compiles a program anew (milliseconds, and allocations) for each
  // kind of picture it first samples. Every program is drawn here once, with nothing
  // visible, with each kind the interface shows (the fonts' coverage atlases, colour
  // pictures and portraits, the white texel), so no screen compiles one when it first opens.
  void PrepareShadings() {
    const UiVertex none[3] = {};
    StreamVertices(none, 3);
    if (pictureKinds_.empty()) {
      // the driver tells pictures with power-of-two sides from others
      pictureKinds_.push_back(Texture::Solid(Color::White()));
      pictureKinds_.push_back(std::make_shared<Texture>(3, 3, "odd-sized picture"));
    }
    const UiFont* font = UiFont::Get(FontFace::Text);
    for (std::uint8_t shading = 0; shading <= UiShading::All; ++shading) {
      glUseProgram(ProgramFor(shading));
      if (!(shading & UiShading::Texture)) {
        glDrawArrays(GL_TRIANGLES, 0, 3);
        continue;
      }
      glBindTexture(GL_TEXTURE_2D, white_);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      for (const auto& picture : pictureKinds_) {
        textures_.Bind(*picture);
        glDrawArrays(GL_TRIANGLES, 0, 3);
      }
      if (font && font->Atlas()) {
        textures_.Bind(*font->Atlas());
        glDrawArrays(GL_TRIANGLES, 0, 3);
      }
    }
  }

  bool BuildProgram(std::uint8_t shading, std::string& error) {
    const std::string defines = ShadingDefines(shading);
    const std::string vertex = defines + VertexSource, fragment = defines + FragmentSource;
    const GLuint program = BuildGlProgram("interface", vertex.c_str(), fragment.c_str(), error);
    if (!program) return false;
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "uCanvas"), Canvas::ReferenceWidth, Canvas::ReferenceHeight);
    if (shading & UiShading::Texture) glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glUseProgram(0);
    programs_[shading] = program;
    return true;
  }

  GLuint ProgramFor(std::uint8_t shading) const {
    return programs_[shading] ? programs_[shading] : programs_[UiShading::All];
  }

  std::array<GLuint, UiShading::All + 1> programs_{};
  GLuint vao_ = 0, white_ = 0;
  std::unique_ptr<GlStreamBuffer> vertices_, indices_;
  GlTextureCache textures_;
  std::uint64_t lastFrame_ = 0;
  int framesDrawn_ = 0;                                 // up to 2: the shadings are prepared on the second
  std::vector<std::shared_ptr<Texture>> pictureKinds_;  // colour pictures, for PrepareShadings
  int drawCalls_ = 0;
};

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::CreateGl(std::string& error) {
  auto r = std::make_unique<UiGlRenderer>();
  if (!r->Init(error)) return nullptr;
  return r;
}

}  // namespace engine
