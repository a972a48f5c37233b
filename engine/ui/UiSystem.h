#pragma once
// UiSystem: the engine service that runs the interface each frame: pointer events from
// engine::Input (Input phase, after the devices and scripts fed it), layout groups, and
// the draw list (Render phase, after the 3-D view, only when a renderer is set). The
// same events and layout run headless.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class Graphic;
class HorizontalLayoutGroup;
class UiRenderer;

/// One element of the interface in draw order, as the last layout placed it.
struct UiNode {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  UiRect rect;
  Vector2 scale{1.0f};  ///< the element's own and its ancestors' scales (in `rect` already)
  bool clipped = false;
  UiRect clip;
  float alpha = 1.0f;
  bool hitEverywhere = false;  ///< a SelfRaycaster
  bool blocksRaycasts = true;
};

class UiSystem : public Service {
 public:
  UiSystem();
  ~UiSystem() override;

  /// Draws the interface with `renderer` into drawables of `drawableSize()` pixels
  /// (null: nothing is drawn). The renderer must outlive this engine's frames.
  void SetRenderer(UiRenderer* renderer, std::function<Vector2()> drawableSize);

  /// Lays out every canvas and collects the elements in draw order.
  void Layout();
  /// Layout, then the triangles of every visible graphic (what a frame draws).
  void BuildFrame();
  const std::vector<UiNode>& Nodes() const { return nodes_; }
  const UiDrawList& DrawList() const { return drawList_; }

  /// The top-most element under a screen point that takes the pointer, or null.
  SceneObject* Raycast(Vector2 screenPosition);
  /// The state of the primary pointer (what the handlers were given last).
  const PointerEventData& Pointer() const { return data_; }

  // ---- registration (Canvas and layout components call these) ----
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddLayoutGroup(HorizontalLayoutGroup& group);
  void RemoveLayoutGroup(HorizontalLayoutGroup& group);

 private:
  void ProcessPointer();
  void Walk(SceneObject& object, Canvas& canvas, const UiRect& parent, Vector2 scale, bool clipped, UiRect clip,
            float alpha, bool blocks);
  void UpdateEnter(SceneObject* hit);
  void Press(SceneObject* hit);
  void Release(SceneObject* hit);
  void Render();

  std::vector<Canvas*> canvases_;
  std::vector<HorizontalLayoutGroup*> layoutGroups_;
  std::vector<UiNode> nodes_;
  UiDrawList drawList_;
  UiRenderer* renderer_ = nullptr;
  std::function<Vector2()> drawableSize_;

  PointerEventData data_;
  Handle<SceneObject> press_, drag_, enter_;
  std::vector<SceneObject*> exitScratch_;
  bool wasHeld_ = false;
  bool havePosition_ = false;
  Vector2 lastPosition_{0.0f};
  int inputSystem_ = 0, renderSystem_ = 0;
};

}  // namespace engine
