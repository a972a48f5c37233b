// The OpenGL 3.3 core backend. Every mesh piece is drawn instanced: the draw list
// groups equal (mesh, material) pairs, their matrices go into one instance buffer per
// frame, and each group is a single call. GPU copies of meshes and textures are made
// on first use and kept for the renderer's life.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------------
// shaders
// ---------------------------------------------------------------------------------

const char* const MeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iTint;
uniform mat4 uViewProj;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vRawUv;
out vec4 vTint;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(m) * aNormal;
  vUv = aUv * uTexScale + uTexOffset;
  vRawUv = aUv;
  vTint = iTint;
  gl_Position = uViewProj * w;
}
)";

const char* const MeshFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vRawUv;
in vec4 vTint;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uUseTex;
uniform int uLit;
uniform int uMode;        // 0 surface, 1 blob shadow, 2 particle
uniform float uFlash;
uniform float uEmission;
uniform vec3 uLightDir;   // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCamPos;
out vec4 oColor;
float Fog() {
  if (uFogEnd <= uFogStart) return 0.0;
  return smoothstep(uFogStart, uFogEnd, length(vWorld - uCamPos));
}
void main() {
  if (uMode == 1) {
    float r = length(vRawUv - vec2(0.5)) * 2.0;
    float a = 1.0 - smoothstep(0.25, 1.0, r);
    oColor = vec4(0.0, 0.0, 0.0, a * uColor.a * vTint.a * (1.0 - Fog()));
    return;
  }
  vec4 c = uColor * vTint;
  // pictures are stored top row first; v runs up the picture
  if (uUseTex == 1) c *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
  vec3 rgb = c.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    float d = max(dot(n, -uLightDir), 0.0);
    float sky = 0.5 + 0.5 * n.y;  // faces turned to the sky catch a little more
    rgb *= uAmbient * (0.75 + 0.25 * sky) + uLightColor * d * 0.45;  // tops full, sides a step darker
  }
  rgb = mix(rgb, vec3(1.0), clamp(uEmission, 0.0, 1.0));
  rgb = clamp(rgb + vec3(uFlash), 0.0, 1.0);
  rgb = mix(rgb, uFogColor, Fog());
  oColor = vec4(rgb, c.a);
}
)";

const char* const TextVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const TextFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  float a = texture(uTex, vUv).a;
  if (a * vColor.a < 0.01) discard;
  oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

GLuint Compile(GLenum type, const char* source, std::string& error) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("A shader failed to compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("A shader failed to link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

struct MeshUniforms {
  GLint viewProj, texOffset, texScale, color, tex, useTex, lit, mode, flash, emission;
  GLint lightDir, lightColor, ambient, fogColor, fogStart, fogEnd, camPos;
  void Find(GLuint p) {
    viewProj = glGetUniformLocation(p, "uViewProj");
    texOffset = glGetUniformLocation(p, "uTexOffset");
    texScale = glGetUniformLocation(p, "uTexScale");
    color = glGetUniformLocation(p, "uColor");
    tex = glGetUniformLocation(p, "uTex");
    useTex = glGetUniformLocation(p, "uUseTex");
    lit = glGetUniformLocation(p, "uLit");
    mode = glGetUniformLocation(p, "uMode");
    flash = glGetUniformLocation(p, "uFlash");
    emission = glGetUniformLocation(p, "uEmission");
    lightDir = glGetUniformLocation(p, "uLightDir");
    lightColor = glGetUniformLocation(p, "uLightColor");
    ambient = glGetUniformLocation(p, "uAmbient");
    fogColor = glGetUniformLocation(p, "uFogColor");
    fogStart = glGetUniformLocation(p, "uFogStart");
    fogEnd = glGetUniformLocation(p, "uFogEnd");
    camPos = glGetUniformLocation(p, "uCamPos");
  }
};

struct TextVertex {
  float x, y, z, u, v, r, g, b, a;
};

// ---------------------------------------------------------------------------------
// the renderer
// ---------------------------------------------------------------------------------

class GlRenderer final : public Renderer {
 public:
  bool Init(std::string& error);
  ~GlRenderer() override;

  void RenderFrame(const Vector2& drawable) override;
  bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override;
  const RenderStats& Stats() const override { return stats_; }
  PixelRect Viewport() const override { return viewport_; }
  std::string Description() const override { return description_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
  };
  struct GpuTexture {
    GLuint id = 0;
    unsigned revision = 0;
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };

  GpuMesh& MeshFor(const Mesh& mesh);
  GLuint TextureFor(const Texture& texture);
  Target& TargetFor(const Texture& texture);
  void RenderCamera(const Camera& camera, const PixelRect& rect, int framebufferHeight);
  void SetFrameUniforms(const Camera& camera);
  static const DirectionalLight* Sun();
  static Vector3 DefaultLightDirection();
  void DrawInstanced(const Mesh& mesh, std::uint32_t subMesh, std::uint32_t first, std::uint32_t count);
  void UploadInstances(const std::vector<DrawInstance>& instances);
  void ApplyMaterial(const Material* material);
  void DrawTexts(const Camera& camera);

  GLuint meshProgram_ = 0, textProgram_ = 0;
  MeshUniforms mu_{};
  GLint textViewProj_ = -1, textTex_ = -1;
  GLuint instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  GLuint textVao_ = 0, textVbo_ = 0;
  std::size_t textCapacity_ = 0;
  GLuint whiteTexture_ = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  std::unordered_map<std::uint64_t, Target> targets_;
  std::shared_ptr<const Mesh> particleMesh_, shadowMesh_;
  std::unique_ptr<Font> font_;
  DrawList list_;
  std::vector<Camera*> cameras_;
  std::vector<TextVertex> textVertices_;
  std::vector<DrawInstance> allInstances_;
  std::vector<std::uint8_t> readback_;
  RenderStats stats_;
  PixelRect viewport_;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  std::string description_;
};

bool GlRenderer::Init(std::string& error) {
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed; the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  // Without the font the world still draws; only its floating texts are missing.
  std::string fontError;
  const std::string fontPath = Font::FindGameFontFile(fontError);
  if (fontPath.empty() || !(font_ = Font::Load(fontPath, 64.0f, fontError)))
    Log::Error(fontError + "; texts in the world are not shown");
  meshProgram_ = Link(MeshVertexShader, MeshFragmentShader, error);
  textProgram_ = Link(TextVertexShader, TextFragmentShader, error);
  if (!meshProgram_ || !textProgram_) return false;
  mu_.Find(meshProgram_);
  textViewProj_ = glGetUniformLocation(textProgram_, "uViewProj");
  textTex_ = glGetUniformLocation(textProgram_, "uTex");

  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &textVao_);
  glGenBuffers(1, &textVbo_);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  particleMesh_ = MeshBuilder::Sphere(0.5f, 4, 6);
  shadowMesh_ = MeshBuilder::Plane(1.0f, 1.0f);
  textVertices_.reserve(1024);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  description_ = std::string("OpenGL ") + (renderer ? renderer : "?");
  return true;
}

GlRenderer::~GlRenderer() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [id, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  glDeleteTextures(1, &whiteTexture_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &textVbo_);
  glDeleteVertexArrays(1, &textVao_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(textProgram_);
}

GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
  auto [it, added] = meshes_.try_emplace(mesh.Id());
  GpuMesh& g = it->second;
  if (!added) return g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ebo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vertex)),
               mesh.Vertices().data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
               mesh.Indices().data(), GL_STATIC_DRAW);
  for (GLuint a = 3; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return g;
}

GLuint GlRenderer::TextureFor(const Texture& texture) {
  auto [it, added] = textures_.try_emplace(texture.Id());
  GpuTexture& g = it->second;
  if (added) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  if (g.revision != texture.Revision()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    const GLint filter = texture.Smooth() ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = texture.Repeat() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.revision = texture.Revision();
  }
  return g.id;
}

GlRenderer::Target& GlRenderer::TargetFor(const Texture& texture) {
  Target& t = targets_[texture.Id()];
  if (t.fbo && t.width == texture.Width() && t.height == texture.Height()) return t;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
  }
  t.width = texture.Width();
  t.height = texture.Height();
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("The render target for " + texture.Name() + " is incomplete; it will stay blank");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return t;
}

void GlRenderer::RenderFrame(const Vector2& drawable) {
  active_ = this;
  stats_ = {};
  drawableWidth_ = static_cast<int>(drawable.x);
  drawableHeight_ = static_cast<int>(drawable.y);
  viewport_ = LetterboxRect(drawable);

  // cameras in depth order (creation order between equals)
  cameras_.clear();
  RenderRegistry& registry = RenderRegistry::Get();
  for (Camera* c : registry.cameras.Items()) cameras_.push_back(c);
  for (const Handle<Camera>& h : registry.renderRequests)
    if (Camera* c = h.Get(); c && std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
  registry.renderRequests.clear();
  std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
    return a->Depth() != b->Depth() ? a->Depth() < b->Depth() : a->Serial() < b->Serial();
  });

  // off-screen cameras first (portraits), so this frame can already show them
  for (Camera* c : cameras_) {
    if (!c->TargetTexture()) continue;
    Texture& texture = *c->TargetTexture();
    Target& target = TargetFor(texture);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    RenderCamera(*c, {0, 0, target.width, target.height}, target.height);
    readback_.resize(static_cast<std::size_t>(target.width) * target.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
    // GL rows run bottom up; textures are top row first
    const std::size_t row = static_cast<std::size_t>(target.width) * 4;
    for (int y = 0; y < target.height / 2; ++y)
      std::swap_ranges(readback_.begin() + static_cast<std::ptrdiff_t>(y * row),
                       readback_.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                       readback_.begin() + static_cast<std::ptrdiff_t>((target.height - 1 - y) * row));
    texture.SetPixels(readback_);
    c->ClearRenderRequest();
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);  // the bars beside a letterboxed picture
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* c : cameras_)
    if (!c->TargetTexture()) RenderCamera(*c, viewport_, drawableHeight_);
}

Vector3 GlRenderer::DefaultLightDirection() {
  // from above, a little from the left and from behind the camera
  return glm::normalize(Vector3(-0.35f, -1.0f, 0.55f));
}

const DirectionalLight* GlRenderer::Sun() {
  // the first enabled light (by creation) is the sun
  const DirectionalLight* sun = nullptr;
  for (const DirectionalLight* l : RenderRegistry::Get().lights.Items())
    if (!sun || l->Serial() < sun->Serial()) sun = l;
  return sun;
}

void GlRenderer::SetFrameUniforms(const Camera& camera) {
  Vector3 lightDir = DefaultLightDirection();
  Color lightColor(1.0f, 0.97f, 0.9f), ambient(0.66f, 0.68f, 0.76f);
  float intensity = 1.0f;
  if (const DirectionalLight* light = Sun()) {
    lightDir = light->GetTransform().Forward();
    lightColor = light->Color();
    ambient = light->Ambient();
    intensity = light->Intensity();
  }
  glUseProgram(meshProgram_);
  glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, &list_.ViewProjection()[0][0]);
  glUniform3f(mu_.lightDir, lightDir.x, lightDir.y, lightDir.z);
  glUniform3f(mu_.lightColor, lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity);
  glUniform3f(mu_.ambient, ambient.r, ambient.g, ambient.b);
  const Color& bg = camera.BackgroundColor();
  glUniform3f(mu_.fogColor, bg.r, bg.g, bg.b);
  glUniform1f(mu_.fogStart, camera.FadeStart());
  glUniform1f(mu_.fogEnd, camera.FadeEnd());
  const Vector3 eye = list_.CameraPosition();
  glUniform3f(mu_.camPos, eye.x, eye.y, eye.z);
  glUniform1i(mu_.tex, 0);
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::UploadInstances(const std::vector<DrawInstance>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t bytes = instances.size() * sizeof(DrawInstance);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  } else {
    // orphan the old storage so the driver never waits for the last frame's draws
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void GlRenderer::DrawInstanced(const Mesh& mesh, std::uint32_t subMesh, std::uint32_t first, std::uint32_t count) {
  const GpuMesh& g = MeshFor(mesh);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t base = static_cast<std::size_t>(first) * sizeof(DrawInstance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                          reinterpret_cast<void*>(base + offsetof(DrawInstance, model) + c * sizeof(Vector4)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                        reinterpret_cast<void*>(base + offsetof(DrawInstance, tint)));
  const SubMesh& sm = mesh.SubMeshes()[subMesh];
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<std::size_t>(sm.firstIndex) * sizeof(std::uint32_t)),
                          static_cast<GLsizei>(count));
  ++stats_.drawCalls;
}

void GlRenderer::ApplyMaterial(const Material* m) {
  const Color c = m->Color();
  glUniform4f(mu_.color, c.r, c.g, c.b, c.a);
  const Texture* tex = m->MainTexture().get();
  glUniform1i(mu_.useTex, tex ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, tex ? TextureFor(*tex) : whiteTexture_);
  glUniform2f(mu_.texOffset, m->MainTextureOffset().x, m->MainTextureOffset().y);
  glUniform2f(mu_.texScale, m->MainTextureScale().x, m->MainTextureScale().y);
  glUniform1i(mu_.lit, m->Shader() == MaterialShader::Lit ? 1 : 0);
  glUniform1f(mu_.flash, m->GetFloat("_FlashAmount"));
  glUniform1f(mu_.emission, m->Emission());
  glUniform1i(mu_.mode, 0);
}

void GlRenderer::RenderCamera(const Camera& camera, const PixelRect& rect, int framebufferHeight) {
  if (rect.width <= 0 || rect.height <= 0) return;
  ++stats_.cameras;
  const float aspect = static_cast<float>(rect.width) / static_cast<float>(rect.height);
  const DirectionalLight* sun = Sun();
  list_.SetLightDirection(sun ? sun->GetTransform().Forward() : DefaultLightDirection());
  list_.Build(camera, aspect);
  stats_.culled += list_.Culled();

  const int glY = framebufferHeight - rect.y - rect.height;
  glViewport(rect.x, glY, rect.width, rect.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect.x, glY, rect.width, rect.height);
  const Color& bg = camera.BackgroundColor();
  glDepthMask(GL_TRUE);
  if (camera.ClearFlags() == CameraClear::Color) {
    // A picture into a texture keeps the background's alpha (a clear one for an icon);
    // the screen is always opaque.
    glClearColor(bg.r, bg.g, bg.b, camera.TargetTexture() ? bg.a : 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.ClearFlags() == CameraClear::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  // The view is mirrored against GL's (+X right while looking along +Z), which turns
  // counter-clockwise faces clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  SetFrameUniforms(camera);

  // one upload per camera: the pieces, then the shadow discs, then the particles
  allInstances_.clear();
  allInstances_.insert(allInstances_.end(), list_.Instances().begin(), list_.Instances().end());
  const auto shadowFirst = static_cast<std::uint32_t>(allInstances_.size());
  allInstances_.insert(allInstances_.end(), list_.Shadows().begin(), list_.Shadows().end());
  const auto particleFirst = static_cast<std::uint32_t>(allInstances_.size());
  allInstances_.insert(allInstances_.end(), list_.Particles().begin(), list_.Particles().end());
  UploadInstances(allInstances_);

  const Material* current = nullptr;
  bool blending = false;
  auto startBlending = [&] {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    blending = true;
  };
  auto drawShadows = [&] {
    // on the opaque ground, under everything see-through
    if (list_.Shadows().empty()) return;
    const DirectionalLight* sun = Sun();
    const float strength = sun ? sun->ShadowStrength() : 0.35f;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glUniform1i(mu_.mode, 1);
    glUniform1i(mu_.useTex, 0);
    glUniform2f(mu_.texOffset, 0.0f, 0.0f);
    glUniform2f(mu_.texScale, 1.0f, 1.0f);
    glUniform4f(mu_.color, 0.0f, 0.0f, 0.0f, strength);
    DrawInstanced(*shadowMesh_, 0, shadowFirst, static_cast<std::uint32_t>(list_.Shadows().size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    current = nullptr;
  };
  for (const DrawBatch& b : list_.Batches()) {
    if (b.transparent && !blending) {
      startBlending();
      drawShadows();
    }
    if (b.material != current) {
      ApplyMaterial(b.material);
      current = b.material;
    }
    DrawInstanced(*b.mesh, b.subMesh, b.firstInstance, b.instanceCount);
    stats_.instances += static_cast<int>(b.instanceCount);
  }
  if (!blending) {
    startBlending();
    drawShadows();
  }
  if (!list_.Particles().empty()) {
    glUniform1i(mu_.mode, 2);
    glUniform1i(mu_.lit, 0);
    glUniform1i(mu_.useTex, 0);
    glUniform1f(mu_.flash, 0.0f);
    glUniform1f(mu_.emission, 0.0f);
    glUniform4f(mu_.color, 1.0f, 1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    DrawInstanced(*particleMesh_, 0, particleFirst, static_cast<std::uint32_t>(list_.Particles().size()));
    stats_.particles += static_cast<int>(list_.Particles().size());
  }
  DrawTexts(camera);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

void GlRenderer::DrawTexts(const Camera& camera) {
  const auto& texts = list_.Texts();
  if (texts.empty() || !font_) return;
  const Quaternion camRot = camera.GetTransform().Rotation();
  const Vector3 camRight = camRot * Vector3(1, 0, 0), camUp = camRot * Vector3(0, 1, 0);
  const float px = 1.0f / font_->PixelHeight();
  glUseProgram(textProgram_);
  glUniformMatrix4fv(textViewProj_, 1, GL_FALSE, &list_.ViewProjection()[0][0]);
  glUniform1i(textTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureFor(*font_->Atlas()));
  glDisable(GL_CULL_FACE);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textVbo_);

  for (const TextMesh* t : texts) {
    textVertices_.clear();
    const Transform& tr = t->GetSceneObject().GetTransform();
    const Vector3 origin = tr.Position();
    const float scale = t->FontSize() * px * tr.LossyScale().x;
    Vector3 right = camRight, up = camUp;
    if (!t->FacesCamera()) {
      right = tr.Rotation() * Vector3(1, 0, 0);
      up = tr.Rotation() * Vector3(0, 1, 0);
    }
    const std::string& s = t->Text();
    const float width = font_->MeasureWidth(s);
    float pen = t->Alignment() == TextAlignment::Left ? 0.0f
                : t->Alignment() == TextAlignment::Right ? -width : -width * 0.5f;
    const float lift = font_->Ascent() * 0.35f;  // about half a capital: centres the line on the origin
    const Color c = t->Color();
    const float startPen = pen;
    // a soft drop shadow under the whole line first, so light labels read over the pale
    // pavement too; then the letters
    for (int pass = 0; pass < 2; ++pass) {
      const float dx = pass == 0 ? 3.0f : 0.0f, dy = pass == 0 ? -3.0f : 0.0f;
      const Color tint = pass == 0 ? Color(0.0f, 0.0f, 0.0f, c.a * 0.45f) : c;
      pen = startPen;
      for (std::size_t i = 0; i < s.size();) {
        const Font::Glyph& g = font_->GlyphFor(Font::NextCodePoint(s, i));
        const float x0 = pen + g.offset.x + dx, x1 = x0 + g.size.x;
        const float y0 = -g.offset.y - lift + dy, y1 = y0 - g.size.y;  // up is minus the atlas's y
        pen += g.advance;
        if (g.size.x <= 0.0f) continue;
        auto corner = [&](float x, float y, float u, float v) {
          const Vector3 p = origin + (right * x + up * y) * scale;
          textVertices_.push_back({p.x, p.y, p.z, u, v, tint.r, tint.g, tint.b, tint.a});
        };
        corner(x0, y0, g.uvMin.x, g.uvMin.y);
        corner(x1, y0, g.uvMax.x, g.uvMin.y);
        corner(x1, y1, g.uvMax.x, g.uvMax.y);
        corner(x0, y0, g.uvMin.x, g.uvMin.y);
        corner(x1, y1, g.uvMax.x, g.uvMax.y);
        corner(x0, y1, g.uvMin.x, g.uvMax.y);
      }
    }
    if (textVertices_.empty()) continue;
    const std::size_t bytes = textVertices_.size() * sizeof(TextVertex);
    if (bytes > textCapacity_) {
      textCapacity_ = std::max(bytes, textCapacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(textCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), textVertices_.data());
    if (t->AlwaysOnTop()) glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(textVertices_.size()));
    if (t->AlwaysOnTop()) glEnable(GL_DEPTH_TEST);
    ++stats_.drawCalls;
    ++stats_.texts;
  }
  glEnable(GL_CULL_FACE);
}

bool GlRenderer::ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
  width = drawableWidth_;
  height = drawableHeight_;
  if (width <= 0 || height <= 0) return false;
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the picture is opaque
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer(std::string& error) {
  auto renderer = std::make_unique<GlRenderer>();
  if (!renderer->Init(error)) return nullptr;
  return renderer;
}

}  // namespace engine
