#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TextMesh.h"

namespace engine {
namespace {

// The six planes of the view volume, each as (normal, d) with inside >= 0.
struct Frustum {
  Vector4 planes[6];
  explicit Frustum(const Matrix4& m) {
    const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    for (Vector4& p : planes) p /= glm::length(Vector3(p));
  }
  bool SphereVisible(const Vector3& c, float radius) const {
    for (const Vector4& p : planes)
      if (glm::dot(Vector3(p), c) + p.w < -radius) return false;
    return true;
  }
};

// A rounded part whose radius is more than this share of the view's half height (about
// 29 pixels of a 960-pixel-tall picture, as a car in the garage) shows its light's
// gradient: lit per pixel. A street's trees and cars stay under it.
constexpr float RoundedDetail = 0.06f;
// A piece reaching into the fade whose bounding radius is more than this share of the
// fade's depth would show its corners' linear blend instead of the fade's curve
// (error under 2 % of the blend below it).
constexpr float FadeStep = 0.075f;

}  // namespace

DrawList::DrawList() {
  // A busy street's worth from the start, so a frame that sees more than any before it
  // still takes nothing from the heap.
  constexpr std::size_t Pieces = 4096, Batches = 256, Texts = 128;
  items_.reserve(Pieces);
  order_.reserve(Pieces);
  instances_.reserve(Pieces);
  shadows_.reserve(Pieces / 4);
  particles_.reserve(Pieces / 2);
  looks_.reserve(64);
  batches_.reserve(Batches);
  sortedBatches_.reserve(Batches);
  batchOrder_.reserve(Batches);
  textItems_.reserve(Texts);
  texts_.reserve(Texts);
}

std::uint32_t DrawList::LookOf(const Material& m) {
  // Pieces come in runs that share a material; the looks of a frame are few.
  if (&m == lastMaterial_) return lastLook_;
  lastGlow_ = Vector2(m.Emission(), m.GetFloat("_FlashAmount"));
  const Look look{m.MainTexture().get(),  m.MainTextureOffset().x, m.MainTextureOffset().y,
                  m.MainTextureScale().x, m.MainTextureScale().y,  static_cast<int>(m.Shader())};
  std::uint32_t index = 0;
  while (index < looks_.size() && looks_[index] != look) ++index;
  if (index == looks_.size()) looks_.push_back(look);
  lastMaterial_ = &m;
  lastLook_ = index;
  return index;
}

void DrawList::Build(const Camera& camera, float aspect) {
  items_.clear();
  order_.clear();
  looks_.clear();
  lastMaterial_ = nullptr;
  textItems_.clear();
  batches_.clear();
  sortedBatches_.clear();
  batchOrder_.clear();
  instances_.clear();
  shadows_.clear();
  particles_.clear();
  texts_.clear();
  culled_ = 0;

  viewProjection_ = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
  cameraPosition_ = camera.GetTransform().Position();
  const Frustum frustum(viewProjection_);
  // past the end of the fade everything has turned into the sky colour
  const bool fades = camera.FadeEnd() > camera.FadeStart();
  const float fadeEnd = fades ? camera.FadeEnd() : camera.FarClip();
  const float tanHalfView = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
  const RenderRegistry& registry = RenderRegistry::Get();

  for (const MeshRenderer* r : registry.meshRenderers.Items()) {
    const Mesh* mesh = r->GetMesh().get();
    if (!mesh || !r->Visible() || !r->IsActiveAndEnabled()) continue;
    const SceneObject& obj = r->GetSceneObject();
    if (!camera.SeesLayer(obj.Layer())) continue;
    const Matrix4& model = obj.GetTransform().LocalToWorld();
    const Vector3 localCentre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
    const Vector3 centre = Vector3(model * Vector4(localCentre, 1.0f));
    const float scale =
        std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    const float radius = glm::length(mesh->BoundsMax() - localCentre) * scale;
    const float distance = glm::distance(centre, cameraPosition_);
    if (distance - radius > fadeEnd || !frustum.SphereVisible(centre, radius)) {
      ++culled_;
      continue;
    }
    // view half-heights a unit of size spans at this distance
    const float onScreen = 1.0f / std::max(distance * tanHalfView, 1e-4f);
    const bool reachesFade =
        fades && distance + radius > camera.FadeStart() && radius > FadeStep * (camera.FadeEnd() - camera.FadeStart());
    const auto shadingOf = [&](const Material& m) {
      if (m.MainTexture()) return PieceShading::PerPixel;  // the textured program does both per pixel
      if (m.Shader() == MaterialShader::Lit && mesh->Roundness() * scale * onScreen > RoundedDetail)
        return PieceShading::PerPixel;
      return reachesFade ? PieceShading::FadePerPixel : PieceShading::PerCorner;
    };
    const auto& materials = r->SharedMaterials();
    const auto subCount = static_cast<std::uint32_t>(mesh->SubMeshes().size());
    for (std::uint32_t slot = 0; slot < materials.size(); ++slot) {
      const Material* m = materials[slot].get();
      if (!m) continue;
      // Texture coordinates of a family stretch with the shape: only plain colours share the base.
      const Mesh* drawn = mesh;
      Vector4 shape(0.0f, 0.0f, 0.0f, -1.0f);
      if (mesh->FamilyBase() && !m->MainTexture()) {
        drawn = mesh->FamilyBase();
        shape = mesh->FamilyShape();
      }
      const std::uint64_t subMesh = std::min(slot, subCount - 1);
      // A faded renderer of an opaque material draws in a pass of its own (see Batches).
      const bool faded = !m->Transparent() && r->Alpha() < 1.0f;
      Color tint = m->Color();
      tint.a *= r->Alpha();
      const std::uint32_t look = LookOf(*m);  // also this material's glow
      const std::uint64_t group =
          (static_cast<std::uint64_t>(m->Transparent()) << 63) | (static_cast<std::uint64_t>(faded) << 62) |
          (static_cast<std::uint64_t>(shadingOf(*m)) << 60) | (static_cast<std::uint64_t>(look & 0xFFFu) << 48) |
          ((drawn->Id() & 0xFFFFFFFFu) << 16) | (subMesh & 0xFFFFu);
      order_.push_back({group, distance, static_cast<std::uint32_t>(items_.size())});
      items_.push_back({drawn, m, {model, tint, shape, lastGlow_}});
    }
    if (r->CastsShadow()) {
      const Vector3 extent = (mesh->BoundsMax() - mesh->BoundsMin()) * scale;
      // an oval matching the footprint: a hedge throws a long shadow, a tree a round one
      const float sizeX = extent.x * 1.15f, sizeZ = extent.z * 1.15f;
      const float height = std::max(0.0f, centre.y - extent.y * 0.5f - groundHeight_);
      const float fade = Clamp01(1.0f - height / 4.0f);  // a jumping car's shadow shrinks and fades
      // cast from the middle of the object along the light, so tall things throw it aside
      const float rise = std::max(0.0f, centre.y - groundHeight_);
      const float down = std::max(0.2f, -lightDirection_.y);
      const Vector3 slide = Vector3(lightDirection_.x, 0.0f, lightDirection_.z) * std::min(rise / down, 3.0f);
      Matrix4 disc = glm::translate(Matrix4(1.0f), Vector3(centre.x + slide.x, groundHeight_ + 0.08f,
                                                           centre.z + slide.z));  // over kerbs and pavement
      const float shrink = 0.6f + 0.4f * fade;
      disc = glm::scale(disc, Vector3(sizeX * shrink, 1.0f, sizeZ * shrink));
      shadows_.push_back({disc, Color(0, 0, 0, fade), Vector4(0.0f, 0.0f, 0.0f, -1.0f)});
    }
  }

  for (const ParticleSystem* p : registry.particles.Items()) {
    if (!p->IsActiveAndEnabled() || p->ParticleCount() == 0) continue;
    const SceneObject& obj = p->GetSceneObject();
    if (!camera.SeesLayer(obj.Layer())) continue;
    const bool world = p->Settings().worldSpace;
    const Matrix4& toWorld = obj.GetTransform().LocalToWorld();
    for (const Particle& particle : p->Particles()) {
      const Vector3 pos = world ? particle.position : Vector3(toWorld * Vector4(particle.position, 1.0f));
      if (particle.size <= 0.0f || !frustum.SphereVisible(pos, particle.size)) continue;
      Matrix4 m = glm::translate(Matrix4(1.0f), pos);
      m = glm::scale(m, Vector3(particle.size));
      particles_.push_back({m, particle.color, Vector4(0.0f, 0.0f, 0.0f, -1.0f)});
    }
  }

  for (const TextMesh* t : registry.texts.Items()) {
    if (!t->IsActiveAndEnabled() || t->Text().empty()) continue;
    const SceneObject& obj = t->GetSceneObject();
    if (!camera.SeesLayer(obj.Layer())) continue;
    const Vector3 pos = obj.GetTransform().Position();
    const float reach = t->FontSize() * static_cast<float>(t->Text().size());
    if (!frustum.SphereVisible(pos, reach)) continue;
    textItems_.push_back({t, glm::distance(pos, cameraPosition_)});
  }
  std::sort(textItems_.begin(), textItems_.end(),
            [](const TextItem& a, const TextItem& b) { return a.distance > b.distance; });
  for (const TextItem& t : textItems_) texts_.push_back(t.text);

  // Opaque and faded: grouped by look then mesh so alike pieces become one instanced
  // call, each group nearest first. Transparent: far to near, grouping only neighbours
  // that match. The passes: opaque, transparent, faded.
  constexpr std::uint64_t TransparentBit = std::uint64_t{1} << 63, FadedBit = std::uint64_t{1} << 62;
  const auto pass = [](std::uint64_t group) { return (group & TransparentBit) ? 1 : (group & FadedBit) ? 2 : 0; };
  std::sort(order_.begin(), order_.end(), [&](const SortKey& a, const SortKey& b) {
    const int aPass = pass(a.group), bPass = pass(b.group);
    if (aPass != bPass) return aPass < bPass;
    if (aPass == 1 && a.distance != b.distance) return a.distance > b.distance;
    if (a.group != b.group) return a.group < b.group;
    return a.distance < b.distance;
  });
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const SortKey& key = order_[i];
    const Item& item = items_[key.item];
    if (i == 0 || order_[i - 1].group != key.group) {
      const auto subMesh = static_cast<std::uint32_t>(key.group & 0xFFFFu);
      const int p = pass(key.group);
      const auto shading = static_cast<PieceShading>((key.group >> 60) & 3u);
      batches_.push_back({item.mesh, subMesh, item.material, static_cast<std::uint32_t>(instances_.size()), 0, p != 0,
                          p == 2, shading});
    }
    instances_.push_back(item.instance);
    ++batches_.back().instanceCount;
  }

  // Opaque batches nearest first: what is drawn first hides the pixels behind it. Faded
  // ones likewise, so where faded things overlap only the nearest surface shows.
  std::size_t opaque = 0;
  while (opaque < batches_.size() && !batches_[opaque].transparent) ++opaque;
  std::size_t seeThrough = opaque;
  while (seeThrough < batches_.size() && !batches_[seeThrough].faded) ++seeThrough;
  auto nearestFirst = [&](std::size_t from, std::size_t to) {
    batchOrder_.clear();
    // the first item of a batch is its nearest (sorted above)
    for (std::size_t i = from; i < to; ++i)
      batchOrder_.push_back({order_[batches_[i].firstInstance].distance, static_cast<std::uint32_t>(i)});
    std::sort(batchOrder_.begin(), batchOrder_.end(), [](const BatchOrder& a, const BatchOrder& b) {
      return a.nearest != b.nearest ? a.nearest < b.nearest : a.index < b.index;
    });
    for (const BatchOrder& o : batchOrder_) sortedBatches_.push_back(batches_[o.index]);
  };
  nearestFirst(0, opaque);
  sortedBatches_.insert(sortedBatches_.end(), batches_.begin() + static_cast<std::ptrdiff_t>(opaque),
                        batches_.begin() + static_cast<std::ptrdiff_t>(seeThrough));
  nearestFirst(seeThrough, batches_.size());
  batches_.swap(sortedBatches_);
}

}  // namespace engine
