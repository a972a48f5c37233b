// The OpenGL 3.3 core backend. Every mesh piece is drawn instanced: the draw list
// groups the pieces of one mesh that look alike but for their colour, their matrices
// and colours go into a streamed instance buffer, and each group is a single call.
// GPU copies of meshes and textures are made on first use and kept for the renderer's
// life; streamed data goes into fixed double-buffered storage, and GlFrameSync keeps
// the loop at most one frame ahead of the driver, so a steady frame asks the driver
// for no new storage.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <chrono>
#include <future>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/GlFrameSync.h"
#include "engine/render/GlShader.h"
#include "engine/render/GlStorage.h"
#include "engine/render/GlStreamBuffer.h"
#include "engine/render/GlTextureCache.h"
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

// What every instanced world shader starts with: the mesh's position and normal, the
// instance's matrix, tint and shape, and the shape family's reshaping (see
// Mesh::Reshape: a piece drawn through its family's base mesh takes its own shape;
// other pieces, iShape.w == -1, keep the mesh as it is). Joined to each body by
// InstancedShader when the programs are built.
const char* const InstancedPrelude = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iTint;
layout(location = 8) in vec4 iShape;
layout(location = 9) in vec2 iGlow;
uniform mat4 uViewProj;
vec3 Reshaped() {
  if (iShape.w >= 0.0) return sign(aPos) * iShape.xyz + iShape.w * aNormal;
  return iShape.w < -1.5 ? aPos * iShape.xyz : aPos;
}
// not unit length: every program normalises after turning it into the world
vec3 ReshapedNormal() {
  return iShape.w < -1.5 ? aNormal / iShape.xyz : aNormal;
}
)";

// The light, the glow and hit flash, and the fade into the sky, written once for every
// world program (the flat one lights per vertex, the others per pixel).
const char* const ShadingLibrary = R"(
uniform vec3 uLightDir;   // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
// Tops full, sides a step darker; faces turned to the sky catch a little more.
vec3 Lit(vec3 rgb, vec3 n) {
  float d = max(dot(n, -uLightDir), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  return rgb * (uAmbient * (0.75 + 0.25 * sky) + uLightColor * d * 0.45);
}
// glow: the piece's emission (towards white) and hit flash (added light)
vec3 Glowing(vec3 rgb, vec2 glow) {
  rgb = mix(rgb, vec3(1.0), clamp(glow.x, 0.0, 1.0));
  return clamp(rgb + vec3(glow.y), 0.0, 1.0);
}
float FogAt(float distanceFromEye) {
  return uFogEnd <= uFogStart ? 0.0 : smoothstep(uFogStart, uFogEnd, distanceFromEye);
}
)";

// `defines`: lines of #define put after the version line.
std::string InstancedShader(const char* body, const char* defines = "") {
  return std::string("#version 330 core\n") + defines + InstancedPrelude + ShadingLibrary + body;
}
std::string WorldFragmentShader(const char* body, const char* defines = "") {
  return std::string("#version 330 core\n") + defines + ShadingLibrary + body;
}

const char* const MeshVertexShader = R"(
layout(location = 2) in vec2 aUv;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vRawUv;
out vec4 vTint;
flat out vec2 vGlow;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(Reshaped(), 1.0);
  vWorld = w.xyz;
  vNormal = mat3(m) * ReshapedNormal();
  vUv = aUv * uTexScale + uTexOffset;
  vRawUv = aUv;
  vTint = iTint;
  vGlow = iGlow;
  gl_Position = uViewProj * w;
}
)";

const char* const MeshFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vRawUv;
in vec4 vTint;
flat in vec2 vGlow;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uUseTex;
uniform int uLit;
uniform int uMode;        // 0 surface, 1 blob shadow, 2 particle
uniform vec3 uCamPos;
out vec4 oColor;
void main() {
  float fog = FogAt(length(vWorld - uCamPos));
  if (uMode == 1) {
    float r = length(vRawUv - vec2(0.5)) * 2.0;
    float a = 1.0 - smoothstep(0.25, 1.0, r);
    oColor = vec4(0.0, 0.0, 0.0, a * uColor.a * vTint.a * (1.0 - fog));
    return;
  }
  vec4 c = uColor * vTint;
  // pictures are stored top row first; v runs up the picture
  if (uUseTex == 1) c *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
  vec3 rgb = c.rgb;
  if (uLit == 1) rgb = Lit(rgb, normalize(vNormal));
  oColor = vec4(mix(Glowing(rgb, vGlow), uFogColor, fog), c.a);
}
)";

// Untextured pieces lit per vertex: exact for faceted ones and unlit ones, and for small
// rounded ones the same picture at their size (DrawList::PieceShading decides). Built
// twice: with FADE_AT_CORNERS the fade into the sky is worked out per vertex too and the
// fragment work is nothing but writing the colour (most of the street draws this way);
// without it the fade is per pixel, for long pieces reaching into it.
const char* const FlatVertexShader = R"(
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uCamPos;
out vec4 vColor;
#ifndef FADE_AT_CORNERS
out vec3 vFromEye;
#endif
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(Reshaped(), 1.0);
  vec4 c = uColor * iTint;
  vec3 rgb = c.rgb;
  if (uLit == 1) rgb = Lit(rgb, normalize(mat3(m) * ReshapedNormal()));
#ifdef FADE_AT_CORNERS
  vColor = vec4(mix(Glowing(rgb, iGlow), uFogColor, FogAt(length(w.xyz - uCamPos))), c.a);
#else
  vColor = vec4(Glowing(rgb, iGlow), c.a);
  vFromEye = w.xyz - uCamPos;
#endif
  gl_Position = uViewProj * w;
}
)";

const char* const FlatFragmentShader = R"(
in vec4 vColor;
#ifndef FADE_AT_CORNERS
in vec3 vFromEye;
#endif
out vec4 oColor;
void main() {
#ifdef FADE_AT_CORNERS
  oColor = vColor;
#else
  oColor = vec4(mix(vColor.rgb, uFogColor, FogAt(length(vFromEye))), vColor.a);
#endif
}
)";

// Untextured lit pieces with rounded normals: the surface program's lit path and nothing
// else (no texture, no shadow or particle modes, fewer values to interpolate).
const char* const SmoothVertexShader = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec4 vTint;
flat out vec2 vGlow;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(Reshaped(), 1.0);
  vWorld = w.xyz;
  vNormal = mat3(m) * ReshapedNormal();
  vTint = iTint;
  vGlow = iGlow;
  gl_Position = uViewProj * w;
}
)";

const char* const SmoothFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vTint;
flat in vec2 vGlow;
uniform vec4 uColor;
uniform vec3 uCamPos;
out vec4 oColor;
void main() {
  vec4 c = uColor * vTint;
  vec3 rgb = Glowing(Lit(c.rgb, normalize(vNormal)), vGlow);
  oColor = vec4(mix(rgb, uFogColor, FogAt(length(vWorld - uCamPos))), c.a);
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

// The uniforms of the two mesh programs (a name a program lacks has location -1, which
// GL ignores, so both are set alike).
struct MeshUniforms {
  GLuint program = 0;
  GLint viewProj, texOffset, texScale, color, tex, useTex, lit, mode;
  GLint lightDir, lightColor, ambient, fogColor, fogStart, fogEnd, camPos;
  void Find(GLuint p) {
    program = p;
    viewProj = glGetUniformLocation(p, "uViewProj");
    texOffset = glGetUniformLocation(p, "uTexOffset");
    texScale = glGetUniformLocation(p, "uTexScale");
    color = glGetUniformLocation(p, "uColor");
    tex = glGetUniformLocation(p, "uTex");
    useTex = glGetUniformLocation(p, "uUseTex");
    lit = glGetUniformLocation(p, "uLit");
    mode = glGetUniformLocation(p, "uMode");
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

// Blob shadows are drawn a little towards the camera, over the ground they lie on.
constexpr float ShadowOffsetFactor = -1.0f, ShadowOffsetUnits = -4.0f;

// A run of consecutive text quads drawn with one depth setting.
struct TextRun {
  GLint first;
  GLsizei count;
  bool onTop;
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
  PixelRect WorldArea() const override { return world_; }
  std::string Description() const override { return description_; }
  void SetRenderScale(float scale) override { scale_ = ClampRenderScale(scale); }
  float RenderScale() const override { return scale_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool colorTexture = false;  // a texture others sample, or a render buffer only blitted
  };

  GpuMesh& MeshFor(const Mesh& mesh);
  Target& TargetFor(const Texture& texture);
  void SizeTarget(Target& target, int width, int height, bool colorTexture, const std::string& name);
  void RenderCamera(const Camera& camera, const PixelRect& rect, int framebufferHeight);
  void RenderScaled(const std::vector<Camera*>& cameras);
  void SetFrameUniforms(const Camera& camera);
  static const DirectionalLight* Sun();
  static Vector3 DefaultLightDirection();
  void DrawInstanced(const Mesh& mesh, std::uint32_t subMesh, std::uint32_t first, std::uint32_t count);
  void ApplyMaterial(const MeshUniforms& u, const Material* material);
  const MeshUniforms& ProgramFor(const DrawBatch& batch);
  void UseWorldArea(const PixelRect& rect, int framebufferHeight);
  void StreamTextVertices(const TextVertex* vertices, std::size_t count);
  void PrepareDrawingStates();
  void PrepareStatesInto(GLuint framebuffer, int width, int height);
  void PrepareTextStatesInto(GLuint framebuffer, int width, int height);
  void DrawNothing(const MeshUniforms& program);
  void DrawTexts(const Camera& camera);
  const Font* WorldFont();

  GLuint meshProgram_ = 0, flatProgram_ = 0, cornerProgram_ = 0, smoothProgram_ = 0, textProgram_ = 0;
  MeshUniforms mu_{}, flat_{}, corner_{}, smooth_{};
  GLint textViewProj_ = -1, textTex_ = -1;
  std::unique_ptr<GlStreamBuffer> instanceStream_, textStream_;
  std::size_t instanceBase_ = 0;  // where this camera's instances start in the stream
  GLuint textVao_ = 0;
  GLuint whiteTexture_ = 0;
  GlTextureCache textures_;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, Target> targets_;
  Target scaled_;  // the world drawn at the render scale, then stretched to the window
  float scale_ = 1.0f;
  std::shared_ptr<const Mesh> particleMesh_, shadowMesh_;
  std::unique_ptr<Font> font_;
  // The world font is baked on a worker while the game starts; the first text waits for it.
  struct BakedFont {
    std::unique_ptr<Font> font;
    std::string error;
  };
  std::future<BakedFont> fontBaking_;
  // Driver-state preparation (PrepareDrawingStates): how far it has got.
  enum class Preparing { FirstFrame, Window, RenderTarget, Texts, Done };
  Preparing preparing_ = Preparing::FirstFrame;
  std::size_t meshesSeen_ = 0;  // MeshBuilder::CachedCount() when they were last all uploaded
  Target prepareTarget_;
  std::shared_ptr<Texture> prepareTexture_;
  DrawList list_;
  std::vector<Camera*> cameras_;
  std::vector<TextVertex> textVertices_;
  std::vector<TextRun> textRuns_;
  std::vector<DrawInstance> allInstances_;
  std::vector<std::uint8_t> readback_;
  RenderStats stats_;
  PixelRect viewport_;
  PixelRect world_;  // the world's part of the drawable: the game area, widened in a wide window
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
  if (fontPath.empty()) {
    Log::Error(fontError + "; texts in the world are not shown");
  } else {
    fontBaking_ = std::async(std::launch::async, [fontPath] {
      BakedFont baked;
      baked.font = Font::Load(fontPath, 64.0f, baked.error);
      return baked;
    });
  }
  meshProgram_ = BuildGlProgram("world", InstancedShader(MeshVertexShader).c_str(),
                                WorldFragmentShader(MeshFragmentShader).c_str(), error);
  if (!meshProgram_) return false;
  flatProgram_ = BuildGlProgram("flat world", InstancedShader(FlatVertexShader).c_str(),
                                WorldFragmentShader(FlatFragmentShader).c_str(), error);
  if (!flatProgram_) return false;
  constexpr const char* AtCorners = "#define FADE_AT_CORNERS\n";
  cornerProgram_ = BuildGlProgram("corner-shaded world", InstancedShader(FlatVertexShader, AtCorners).c_str(),
                                  WorldFragmentShader(FlatFragmentShader, AtCorners).c_str(), error);
  if (!cornerProgram_) return false;
  smoothProgram_ = BuildGlProgram("smooth world", InstancedShader(SmoothVertexShader).c_str(),
                                  WorldFragmentShader(SmoothFragmentShader).c_str(), error);
  if (!smoothProgram_) return false;
  textProgram_ = BuildGlProgram("world text", TextVertexShader, TextFragmentShader, error);
  if (!textProgram_) return false;
  mu_.Find(meshProgram_);
  flat_.Find(flatProgram_);
  corner_.Find(cornerProgram_);
  smooth_.Find(smoothProgram_);
  textViewProj_ = glGetUniformLocation(textProgram_, "uViewProj");
  textTex_ = glGetUniformLocation(textProgram_, "uTex");

  // Room for a street's worth of pieces and a few labels; either grows once if a frame needs more.
  instanceStream_ = std::make_unique<GlStreamBuffer>(GL_ARRAY_BUFFER, 4096 * sizeof(DrawInstance));
  textStream_ = std::make_unique<GlStreamBuffer>(GL_ARRAY_BUFFER, 4096 * sizeof(TextVertex));
  glGenVertexArrays(1, &textVao_);
  glBindVertexArray(textVao_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  GlStorage::Note();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  particleMesh_ = MeshBuilder::Sphere(0.5f, 4, 6);
  shadowMesh_ = MeshBuilder::Plane(1.0f, 1.0f);
  textVertices_.reserve(1024);
  textRuns_.reserve(64);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  description_ = std::string("OpenGL ") + (renderer ? renderer : "?");
  return true;
}

GlRenderer::~GlRenderer() {
  if (fontBaking_.valid()) fontBaking_.wait();
  GlFrameSync::Release();
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  auto release = [](Target& t) {
    if (!t.fbo) return;
    glDeleteFramebuffers(1, &t.fbo);
    if (t.colorTexture) glDeleteTextures(1, &t.color);
    else glDeleteRenderbuffers(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  };
  for (auto& [id, t] : targets_) release(t);
  release(scaled_);
  release(prepareTarget_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteVertexArrays(1, &textVao_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(flatProgram_);
  glDeleteProgram(cornerProgram_);
  glDeleteProgram(smoothProgram_);
  glDeleteProgram(textProgram_);
}

GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
  auto [it, added] = meshes_.try_emplace(mesh.Id());
  GpuMesh& g = it->second;
  if (!added) return g;
  // Meshes never change after they are built: static storage, made once.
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
  GlStorage::Note();
  GlStorage::Note();
  for (GLuint a = 3; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return g;
}

void GlRenderer::SizeTarget(Target& t, int width, int height, bool colorTexture, const std::string& name) {
  if (t.fbo && t.width == width && t.height == height) return;
  if (!t.fbo) {
    t.colorTexture = colorTexture;
    glGenFramebuffers(1, &t.fbo);
    if (colorTexture) glGenTextures(1, &t.color);
    else glGenRenderbuffers(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
  }
  t.width = width;
  t.height = height;
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (colorTexture) {
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  } else {
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, t.width, t.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  GlStorage::Note();
  GlStorage::Note();
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("The render target for " + name + " is incomplete; it will stay blank");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlRenderer::Target& GlRenderer::TargetFor(const Texture& texture) {
  Target& t = targets_[texture.Id()];
  SizeTarget(t, texture.Width(), texture.Height(), true, texture.Name());
  return t;
}

void GlRenderer::RenderFrame(const Vector2& drawable) {
  active_ = this;
  GlFrameSync::Begin();
  if (preparing_ != Preparing::Done) PrepareDrawingStates();
  const std::uint64_t storageBefore = GlStorage::Count();
  // Meshes go to the driver once they are made (the scenes make theirs while loading),
  // not when first seen in the middle of a run.
  if (const std::size_t made = MeshBuilder::CachedCount(); made != meshesSeen_) {
    MeshBuilder::ForEachCached([this](const Mesh& mesh) { MeshFor(mesh); });
    meshesSeen_ = made;
  }
  stats_ = {};
  drawableWidth_ = static_cast<int>(drawable.x);
  drawableHeight_ = static_cast<int>(drawable.y);
  viewport_ = LetterboxRect(drawable);
  world_ = WorldRect(drawable);

  // cameras in depth order (creation order between equals)
  cameras_.clear();
  RenderRegistry& registry = RenderRegistry::Get();
  for (Camera* c : registry.cameras.Items()) cameras_.push_back(c);
  for (const Handle<Camera>& h : registry.renderRequests)
    if (Camera* c = h.Get(); c && std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end())
      cameras_.push_back(c);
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

  if (scale_ < 1.0f) {
    RenderScaled(cameras_);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth_, drawableHeight_);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);  // the bars above and below a letterboxed picture
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* c : cameras_)
      if (!c->TargetTexture()) RenderCamera(*c, world_, drawableHeight_);
  }
  stats_.storageRequests = static_cast<int>(GlStorage::Count() - storageBefore);
}

void GlRenderer::RenderScaled(const std::vector<Camera*>& cameras) {
  // The world at fewer pixels, stretched over the game area: the pixel work shrinks
  // with the square of the scale. The interface is drawn afterwards at full size.
  const int width = std::max(1, static_cast<int>(std::lround(world_.width * scale_)));
  const int height = std::max(1, static_cast<int>(std::lround(world_.height * scale_)));
  SizeTarget(scaled_, width, height, false, "the render scale");
  glBindFramebuffer(GL_FRAMEBUFFER, scaled_.fbo);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* c : cameras)
    if (!c->TargetTexture()) RenderCamera(*c, {0, 0, width, height}, height);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_.fbo);
  const int glY = drawableHeight_ - world_.y - world_.height;
  glBlitFramebuffer(0, 0, width, height, world_.x, glY, world_.x + world_.width, glY + world_.height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
  const Color& bg = camera.BackgroundColor();
  const Vector3 eye = list_.CameraPosition();
  for (const MeshUniforms* u : {&mu_, &flat_, &corner_, &smooth_}) {
    glUseProgram(u->program);
    glUniformMatrix4fv(u->viewProj, 1, GL_FALSE, &list_.ViewProjection()[0][0]);
    glUniform3f(u->lightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(u->lightColor, lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity);
    glUniform3f(u->ambient, ambient.r, ambient.g, ambient.b);
    glUniform3f(u->fogColor, bg.r, bg.g, bg.b);
    glUniform1f(u->fogStart, camera.FadeStart());
    glUniform1f(u->fogEnd, camera.FadeEnd());
    glUniform3f(u->camPos, eye.x, eye.y, eye.z);
    glUniform1i(u->tex, 0);
  }
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::DrawInstanced(const Mesh& mesh, std::uint32_t subMesh, std::uint32_t first, std::uint32_t count) {
  const GpuMesh& g = MeshFor(mesh);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceStream_->Name());
  const std::size_t base = instanceBase_ + static_cast<std::size_t>(first) * sizeof(DrawInstance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                          reinterpret_cast<void*>(base + offsetof(DrawInstance, model) + c * sizeof(Vector4)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                        reinterpret_cast<void*>(base + offsetof(DrawInstance, tint)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                        reinterpret_cast<void*>(base + offsetof(DrawInstance, shape)));
  glVertexAttribPointer(9, 2, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                        reinterpret_cast<void*>(base + offsetof(DrawInstance, glow)));
  const SubMesh& sm = mesh.SubMeshes()[subMesh];
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<std::size_t>(sm.firstIndex) * sizeof(std::uint32_t)),
                          static_cast<GLsizei>(count));
  ++stats_.drawCalls;
}

void GlRenderer::ApplyMaterial(const MeshUniforms& u, const Material* m) {
  // The material's colour rides on each instance (DrawList), so pieces that differ only
  // in colour share this call.
  glUniform4f(u.color, 1.0f, 1.0f, 1.0f, 1.0f);
  const Texture* tex = m->MainTexture().get();
  glUniform1i(u.useTex, tex ? 1 : 0);
  if (tex) textures_.Bind(*tex);
  else glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glUniform2f(u.texOffset, m->MainTextureOffset().x, m->MainTextureOffset().y);
  glUniform2f(u.texScale, m->MainTextureScale().x, m->MainTextureScale().y);
  glUniform1i(u.lit, m->Shader() == MaterialShader::Lit ? 1 : 0);
  glUniform1i(u.mode, 0);
}

const MeshUniforms& GlRenderer::ProgramFor(const DrawBatch& b) {
  // The cheapest program that draws the batch as finely as the draw list asks.
  if (b.material->MainTexture()) return mu_;
  if (b.shading == PieceShading::PerCorner) return corner_;
  if (b.shading == PieceShading::FadePerPixel || b.material->Shader() == MaterialShader::Unlit || b.mesh->Faceted())
    return flat_;
  return smooth_;
}

void GlRenderer::UseWorldArea(const PixelRect& rect, int framebufferHeight) {
  const int glY = framebufferHeight - rect.y - rect.height;
  glViewport(rect.x, glY, rect.width, rect.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect.x, glY, rect.width, rect.height);
  // The view is mirrored against GL's (+X right while looking along +Z), which turns
  // counter-clockwise faces clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
}

void GlRenderer::RenderCamera(const Camera& camera, const PixelRect& rect, int framebufferHeight) {
  if (rect.width <= 0 || rect.height <= 0) return;
  ++stats_.cameras;
  const float aspect = static_cast<float>(rect.width) / static_cast<float>(rect.height);
  const DirectionalLight* sun = Sun();
  list_.SetLightDirection(sun ? sun->GetTransform().Forward() : DefaultLightDirection());
  list_.Build(camera, aspect);
  stats_.culled += list_.Culled();

  UseWorldArea(rect, framebufferHeight);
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
  glDisable(GL_BLEND);
  SetFrameUniforms(camera);

  // one upload per camera: the pieces, then the shadow discs, then the particles
  allInstances_.clear();
  allInstances_.insert(allInstances_.end(), list_.Instances().begin(), list_.Instances().end());
  const auto shadowFirst = static_cast<std::uint32_t>(allInstances_.size());
  allInstances_.insert(allInstances_.end(), list_.Shadows().begin(), list_.Shadows().end());
  const auto particleFirst = static_cast<std::uint32_t>(allInstances_.size());
  allInstances_.insert(allInstances_.end(), list_.Particles().begin(), list_.Particles().end());
  instanceBase_ = instanceStream_->Write(allInstances_.data(), allInstances_.size() * sizeof(DrawInstance));

  const Material* current = nullptr;
  const MeshUniforms* program = nullptr;
  auto use = [&](const MeshUniforms& u) {
    if (program == &u) return;
    glUseProgram(u.program);
    program = &u;
    current = nullptr;
  };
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
    use(mu_);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(ShadowOffsetFactor, ShadowOffsetUnits);
    glUniform1i(mu_.mode, 1);
    glUniform1i(mu_.useTex, 0);
    glUniform2f(mu_.texOffset, 0.0f, 0.0f);
    glUniform2f(mu_.texScale, 1.0f, 1.0f);
    glUniform4f(mu_.color, 0.0f, 0.0f, 0.0f, strength);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);  // sampled but unused: always the same one
    DrawInstanced(*shadowMesh_, 0, shadowFirst, static_cast<std::uint32_t>(list_.Shadows().size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    current = nullptr;
  };
  for (const DrawBatch& b : list_.Batches()) {
    if (b.transparent && !blending) {
      startBlending();
      drawShadows();
    }
    // a faded house keeps its nearest surface only, instead of showing every wall at once
    if (b.faded) glDepthMask(GL_TRUE);
    use(ProgramFor(b));
    if (b.material != current) {
      ApplyMaterial(*program, b.material);
      current = b.material;
    }
    DrawInstanced(*b.mesh, b.subMesh, b.firstInstance, b.instanceCount);
    stats_.instances += static_cast<int>(b.instanceCount);
  }
  if (!blending) {
    startBlending();
    drawShadows();
  }
  glDepthMask(GL_FALSE);
  if (!list_.Particles().empty()) {
    // unlit dots of colour, too small to show the fade's curve across them
    use(corner_);
    glUniform1i(corner_.lit, 0);
    glUniform4f(corner_.color, 1.0f, 1.0f, 1.0f, 1.0f);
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

const Font* GlRenderer::WorldFont() {
  if (fontBaking_.valid()) {
    BakedFont baked = fontBaking_.get();
    font_ = std::move(baked.font);
    if (!font_) Log::Error(baked.error + "; texts in the world are not shown");
  }
  return font_.get();
}

void GlRenderer::DrawTexts(const Camera& camera) {
  const auto& texts = list_.Texts();
  if (texts.empty() || !WorldFont()) return;
  const Quaternion camRot = camera.GetTransform().Rotation();
  const Vector3 camRight = camRot * Vector3(1, 0, 0), camUp = camRot * Vector3(0, 1, 0);
  const float px = 1.0f / font_->PixelHeight();

  // Every label's quads in one upload, drawn in as few calls as their depth settings allow.
  textVertices_.clear();
  textRuns_.clear();
  for (const TextMesh* t : texts) {
    const auto first = static_cast<GLint>(textVertices_.size());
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
    float pen = t->Alignment() == TextAlignment::Left    ? 0.0f
                : t->Alignment() == TextAlignment::Right ? -width
                                                         : -width * 0.5f;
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
    const auto count = static_cast<GLsizei>(textVertices_.size() - static_cast<std::size_t>(first));
    if (count == 0) continue;
    ++stats_.texts;
    if (!textRuns_.empty() && textRuns_.back().onTop == t->AlwaysOnTop()) textRuns_.back().count += count;
    else textRuns_.push_back({first, count, t->AlwaysOnTop()});
  }
  if (textRuns_.empty()) return;

  glUseProgram(textProgram_);
  glUniformMatrix4fv(textViewProj_, 1, GL_FALSE, &list_.ViewProjection()[0][0]);
  glUniform1i(textTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  textures_.Bind(*font_->Atlas());
  glDisable(GL_CULL_FACE);
  glBindVertexArray(textVao_);
  StreamTextVertices(textVertices_.data(), textVertices_.size());
  for (const TextRun& run : textRuns_) {
    if (run.onTop) glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
    if (run.onTop) glEnable(GL_DEPTH_TEST);
    ++stats_.drawCalls;
  }
  glEnable(GL_CULL_FACE);
}

// The software driver compiles a program anew, allocating as it goes and taking
// milliseconds, for each combination of render states it is first drawn with (blending,
// depth writes, the framebuffer's format, the kind of texture sampled). The frames after
// the first draw every combination the world uses once, with nothing visible, a
// framebuffer a frame, so no run, portrait or crash close-up compiles one mid-play.
void GlRenderer::PrepareDrawingStates() {
  switch (preparing_) {
    case Preparing::FirstFrame:  // the first frame is shown as soon as it can be
      preparing_ = Preparing::Window;
      return;
    case Preparing::Window:
      PrepareStatesInto(0, std::max(1, drawableWidth_), std::max(1, drawableHeight_));
      preparing_ = Preparing::RenderTarget;
      break;
    case Preparing::RenderTarget:
      // portraits draw into textures of this format
      SizeTarget(prepareTarget_, 4, 4, true, "the drawing-state preparation");
      PrepareStatesInto(prepareTarget_.fbo, 4, 4);
      preparing_ = Preparing::Texts;
      break;
    case Preparing::Texts:
      if (fontBaking_.valid() && fontBaking_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
      if (WorldFont()) {
        PrepareTextStatesInto(0, std::max(1, drawableWidth_), std::max(1, drawableHeight_));
        PrepareTextStatesInto(prepareTarget_.fbo, 4, 4);
      }
      preparing_ = Preparing::Done;
      break;
    case Preparing::Done: return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlRenderer::DrawNothing(const MeshUniforms& program) {
  // one piece shrunk to a point: the driver sets the program up and draws no pixel
  glUseProgram(program.program);
  const DrawInstance none{Matrix4(0.0f)};
  instanceBase_ = instanceStream_->Write(&none, sizeof(none));
  DrawInstanced(*shadowMesh_, 0, 0, 1);  // before the frame's figures start: not counted
}

void GlRenderer::PrepareStatesInto(GLuint framebuffer, int width, int height) {
  if (!prepareTexture_) prepareTexture_ = Texture::Solid(Color::White());  // as a textured piece's pictures
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  UseWorldArea({0, 0, width, height}, height);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  // the passes of RenderCamera: opaque, see-through, faded
  const struct { bool blend, depthWrites; } passes[] = {{false, true}, {true, false}, {true, true}};
  for (const auto& pass : passes) {
    if (pass.blend) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    glDepthMask(pass.depthWrites ? GL_TRUE : GL_FALSE);
    for (const MeshUniforms* program : {&corner_, &flat_, &smooth_}) DrawNothing(*program);
    textures_.Bind(*prepareTexture_);
    DrawNothing(mu_);
  }
  // the blob shadows
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(ShadowOffsetFactor, ShadowOffsetUnits);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  DrawNothing(mu_);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::PrepareTextStatesInto(GLuint framebuffer, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  UseWorldArea({0, 0, width, height}, height);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(textProgram_);
  glActiveTexture(GL_TEXTURE0);
  textures_.Bind(*font_->Atlas());
  glBindVertexArray(textVao_);
  const TextVertex none[3] = {};
  StreamTextVertices(none, 3);
  for (const bool onTop : {false, true}) {
    if (onTop) glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::StreamTextVertices(const TextVertex* vertices, std::size_t count) {
  // with the text vertex array bound
  const std::size_t base = textStream_->Write(vertices, count * sizeof(TextVertex));
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(base));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                        reinterpret_cast<void*>(base + 3 * sizeof(float)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                        reinterpret_cast<void*>(base + 5 * sizeof(float)));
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
