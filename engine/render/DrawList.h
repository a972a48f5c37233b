#pragma once
// DrawList: what one camera sees this frame, gathered from the render registry,
// culled against the view and the far fade, and sorted into batches that draw many
// copies of one mesh in a single instanced call. Materials that differ only in colour
// share a batch (the colour rides on each instance), and so do untextured shapes of one
// family whatever their size (boxes, rounded boxes, spheres, planes: see Mesh). Opaque batches come nearest first
// (the depth test then skips the hidden pixels of what lies behind), transparent ones
// farthest first, and last the faded pieces of opaque things, nearest first. The lists are reused from frame to frame,
// so gathering allocates nothing after warm-up.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class TextMesh;

/// One copy of a mesh: where it is, its colour and glow (its material's for pieces) and,
/// for a piece drawn through its shape family's base mesh, its shape (Mesh::FamilyShape;
/// w < 0: the mesh as it is).
struct DrawInstance {
  Matrix4 model{1.0f};
  Color tint = Color::White();
  Vector4 shape{0.0f, 0.0f, 0.0f, -1.0f};
  /// The material's emission (towards white) and hit flash (added light): they ride on
  /// the piece like its colour, so a flashing car shares its call with the others.
  Vector2 glow{0.0f};
};

/// How finely a batch's light and fade into the sky are worked out. Most pieces are
/// small on screen and short against the fade: worked out at their corners they look
/// the same, and a software rasteriser spends far less on each of their pixels.
enum class PieceShading : std::uint8_t {
  PerCorner,     ///< light and fade at the corners
  FadePerPixel,  ///< light at the corners, the fade per pixel (long pieces reaching into the fade)
  PerPixel,      ///< both per pixel (rounded surfaces shown big, textured pieces)
};

/// Consecutive instances drawn in one call.
struct DrawBatch {
  const Mesh* mesh = nullptr;
  std::uint32_t subMesh = 0;
  /// The look of the whole batch but for colour (texture, lighting, flash, glow).
  const Material* material = nullptr;
  std::uint32_t firstInstance = 0;
  std::uint32_t instanceCount = 0;
  bool transparent = false;
  /// Opaque pieces of a faded renderer (MeshRenderer::Alpha below 1): blended, and
  /// writing depth so that only their nearest surface shows.
  bool faded = false;
  PieceShading shading = PieceShading::PerPixel;
};

class DrawList {
 public:
  DrawList();
  /// Gathers what `camera` sees for a viewport of `aspect` (width / height).
  void Build(const Camera& camera, float aspect);

  /// Opaque batches first, nearest first; then transparent ones back to front; then faded ones, nearest first.
  const std::vector<DrawBatch>& Batches() const { return batches_; }
  const std::vector<DrawInstance>& Instances() const { return instances_; }
  /// Blob shadows (a flat disc per caster on the ground) and particles, each one batch.
  const std::vector<DrawInstance>& Shadows() const { return shadows_; }
  const std::vector<DrawInstance>& Particles() const { return particles_; }
  /// Texts in view, far ones first.
  const std::vector<const TextMesh*>& Texts() const { return texts_; }
  int Culled() const { return culled_; }
  Matrix4 ViewProjection() const { return viewProjection_; }
  Vector3 CameraPosition() const { return cameraPosition_; }

  /// Height of the ground the blob shadows lie on.
  void SetGroundHeight(float y) { groundHeight_ = y; }
  /// The way the sunlight travels: shadows slide away from the sun with height.
  void SetLightDirection(const Vector3& direction) { lightDirection_ = direction; }

 private:
  // Everything but the colour and glow that decides how a material draws; equal looks batch.
  struct Look {
    const void* texture;
    float offsetX, offsetY, scaleX, scaleY;
    int shader;
    auto operator<=>(const Look&) const = default;
  };
  struct Item {
    const Mesh* mesh;
    const Material* material;
    DrawInstance instance;
  };
  // What the batches are sorted by, kept small so sorting moves little: transparency,
  // faded, shading (2 bits), look (12 bits: a frame has a few dozen), mesh id (32 bits)
  // and sub-mesh (16 bits) packed into one number, then the distance.
  struct SortKey {
    std::uint64_t group;
    float distance;
    std::uint32_t item;
  };
  struct BatchOrder {
    float nearest;
    std::uint32_t index;
  };
  // The index of the material's look among this frame's; sets lastGlow_ to its glow.
  std::uint32_t LookOf(const Material& material);

  struct TextItem {
    const TextMesh* text;
    float distance;
  };

  std::vector<Item> items_;
  std::vector<SortKey> order_;
  std::vector<Look> looks_;  // this frame's distinct looks; an item refers to one by index
  const Material* lastMaterial_ = nullptr;
  std::uint32_t lastLook_ = 0;
  Vector2 lastGlow_{0.0f};  // lastMaterial_'s emission and flash
  std::vector<TextItem> textItems_;
  std::vector<DrawBatch> batches_;
  std::vector<DrawBatch> sortedBatches_;
  std::vector<BatchOrder> batchOrder_;
  std::vector<DrawInstance> instances_;
  std::vector<DrawInstance> shadows_;
  std::vector<DrawInstance> particles_;
  std::vector<const TextMesh*> texts_;
  int culled_ = 0;
  float groundHeight_ = 0.0f;
  Vector3 lightDirection_{0.0f, -1.0f, 0.0f};
  Matrix4 viewProjection_{1.0f};
  Vector3 cameraPosition_{0.0f};
};

}  // namespace engine
