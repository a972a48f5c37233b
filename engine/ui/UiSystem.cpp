#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SelfRaycaster.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

UiSystem::UiSystem() {
  Engine& engine = Engine::Current();
  // after the window (-100) and input scripts (-50) fed this frame's pointer
  inputSystem_ = engine.AddSystem(FramePhase::Input, 100, [this] { ProcessPointer(); });
  // after the 3-D view (order 0)
  renderSystem_ = engine.AddSystem(FramePhase::Render, 100, [this] { Render(); });
  // Room for every element of the busiest screens at once (the menu over the garage with
  // the post-game or gacha screen on top), so showing one mid-session grows nothing.
  nodes_.reserve(1024);
  layoutGroups_.reserve(64);
  exitScratch_.reserve(32);  // the objects a pointer leaves at once: a branch of the tree
}

UiSystem::~UiSystem() {
  if (Engine::Exists()) {
    Engine::Current().RemoveSystem(inputSystem_);
    Engine::Current().RemoveSystem(renderSystem_);
  }
}

void UiSystem::SetRenderer(UiRenderer* renderer, std::function<Vector2()> drawableSize) {
  renderer_ = renderer;
  drawableSize_ = std::move(drawableSize);
}

void UiSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}
void UiSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }
void UiSystem::AddLayoutGroup(HorizontalLayoutGroup& group) {
  if (std::find(layoutGroups_.begin(), layoutGroups_.end(), &group) == layoutGroups_.end())
    layoutGroups_.push_back(&group);
}
void UiSystem::RemoveLayoutGroup(HorizontalLayoutGroup& group) { std::erase(layoutGroups_, &group); }

// ---------------------------------------------------------------------------------
// layout
// ---------------------------------------------------------------------------------

void UiSystem::Layout() {
  for (HorizontalLayoutGroup* g : layoutGroups_) g->Apply();
  // A handful of canvases, nearly always in order: an insertion sort, which (unlike a
  // stable sort's buffer) needs no memory. Equal sorting orders keep creation order.
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return a->Serial() < b->Serial();
  };
  for (std::size_t i = 1; i < canvases_.size(); ++i)
    for (std::size_t j = i; j > 0 && before(canvases_[j], canvases_[j - 1]); --j)
      std::swap(canvases_[j], canvases_[j - 1]);
  nodes_.clear();
  for (Canvas* c : canvases_)
    if (c->IsActiveAndEnabled())
      Walk(c->GetSceneObject(), *c, c->CanvasRect(), Vector2(1.0f), false, c->CanvasRect(), 1.0f, true);
}

void UiSystem::Walk(SceneObject& object, Canvas& canvas, const UiRect& parent, Vector2 scale, bool clipped,
                    UiRect clip, float alpha, bool blocks) {
  if (!object.ActiveSelf() || object.IsDestroyPending()) return;
  UiRect rect = parent;
  // Every element carries a RectTransform (its parts add one as they wake), which
  // knows the element's graphic, group, mask and catcher.
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (rt && &object != &canvas.GetSceneObject()) rect = rt->Resolve(parent, scale);
  // Scaled to nothing (a button shrunk away): neither it nor anything under it is drawn
  // or hit.
  if (scale.x == 0.0f || scale.y == 0.0f) return;
  Graphic* graphic = nullptr;
  bool self = false;
  bool mask = false;
  if (rt) {
    if (const CanvasGroup* g = rt->ElementGroup(); g && g->Enabled()) {
      alpha *= g->Alpha();
      blocks = blocks && g->BlocksRaycasts();
    }
    if (Graphic* g = rt->ElementGraphic(); g && g->Enabled() && !g->IsDestroyPending()) graphic = g;
    self = rt->HasSelfRaycaster();
    mask = rt->HasMask();
  }
  if (graphic || self) {
    UiNode n;
    n.object = &object;
    n.graphic = graphic;
    n.canvas = &canvas;
    n.rect = rect;
    n.scale = scale;
    n.clipped = clipped;
    n.clip = clip;
    n.alpha = alpha;
    n.hitEverywhere = self;
    n.blocksRaycasts = blocks;
    nodes_.push_back(n);
  }
  if (mask) {
    clip = clipped ? UiRect::Intersect(clip, rect) : rect;
    clipped = true;
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    Walk(object.Child(i), canvas, rect, scale, clipped, clip, alpha, blocks);
}

void UiSystem::BuildFrame() {
  Layout();
  drawList_.Clear();
  if (UiFont* font = UiFont::Get(FontFace::Text)) drawList_.SetSolidSource(font->Atlas().get(), font->WhiteUv());
  for (const UiNode& n : nodes_) {
    if (!n.graphic) continue;
    drawList_.SetClip(n.clipped, n.clip);
    n.graphic->Populate(drawList_, n.rect, n.scale, n.alpha);
  }
  drawList_.Finish();
}

void UiSystem::Render() {
  if (!renderer_ || !drawableSize_) return;
  BuildFrame();
  const Vector2 drawable = drawableSize_();
  renderer_->Draw(drawList_, LetterboxRect(drawable), drawable);
}

// ---------------------------------------------------------------------------------
// pointer events
// ---------------------------------------------------------------------------------

SceneObject* UiSystem::Raycast(Vector2 screenPosition) {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const UiNode& n = *it;
    if (!n.blocksRaycasts) continue;
    if (n.hitEverywhere) return n.object;
    if (!n.graphic || !n.graphic->RaycastTarget()) continue;
    const Vector2 p = n.canvas->ScreenToCanvas(screenPosition);
    if (n.rect.Contains(p) && (!n.clipped || n.clip.Contains(p))) return n.object;
  }
  return nullptr;
}

void UiSystem::ProcessPointer() {
  const bool held = Input::PointerHeld();
  const Vector2 pos = Input::PointerPosition();
  // Edges are taken from the held state as well as this frame's flags, so a press
  // that was fed between frames counts as well as one fed during the input phase.
  const bool down = (held && !wasHeld_) || Input::PointerDown();
  const bool up = (!held && wasHeld_) || Input::PointerUp();
  wasHeld_ = held;
  if (canvases_.empty()) {
    lastPosition_ = pos;
    return;
  }
  Layout();
  data_.position = pos;
  data_.delta = havePosition_ ? pos - lastPosition_ : Vector2(0.0f);
  havePosition_ = true;
  lastPosition_ = pos;
  const float k = canvases_.front()->ScaleFactor();
  data_.canvasDelta = {data_.delta.x / k, -data_.delta.y / k};

  // A tester's debug button over the interface takes the pointer for itself.
  SceneObject* hit = DebugOverlay::CoversPoint(pos) ? nullptr : Raycast(pos);
  UpdateEnter(hit);
  if (down) Press(hit);
  if (held && drag_) {
    SceneObject* drag = drag_.Get();
    data_.pointerDrag = drag;
    if (!data_.dragging && glm::length(pos - data_.pressPosition) >= PointerEvents::DragThreshold) {
      data_.dragging = true;
      PointerEvents::Execute<BeginDragHandler>(drag, [this](BeginDragHandler& h) { h.OnBeginDrag(data_); });
      if (press_.Get() != drag) {
        // the drag belongs to someone else: the press ends without a click
        PointerEvents::Execute<PointerUpHandler>(press_.Get(), [this](PointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.eligibleForClick = false;
        press_.Reset();
        data_.pointerPress = nullptr;
      }
    }
    // the frame that starts a drag moves it too
    if (data_.dragging && data_.delta != Vector2(0.0f))
      PointerEvents::Execute<DragHandler>(drag, [this](DragHandler& h) { h.OnDrag(data_); });
  }
  if (up) Release(hit);
}

void UiSystem::UpdateEnter(SceneObject* hit) {
  SceneObject* old = enter_.Get();
  if (old == hit) return;
  auto isAncestorOrSelf = [](const SceneObject* a, const SceneObject* of) {
    for (const SceneObject* o = of; o; o = o->Parent())
      if (o == a) return true;
    return false;
  };
  // Exit every object the pointer left (from the old one up to the common ancestor),
  // then enter the new ones.
  SceneObject* common = nullptr;
  for (SceneObject* o = old; o; o = o->Parent())
    if (hit && isAncestorOrSelf(o, hit)) {
      common = o;
      break;
    }
  data_.pointerEnter = hit;
  exitScratch_.clear();
  for (SceneObject* o = old; o && o != common; o = o->Parent()) exitScratch_.push_back(o);
  for (SceneObject* o : exitScratch_)
    PointerEvents::Execute<PointerExitHandler>(o, [this](PointerExitHandler& h) { h.OnPointerExit(data_); });
  for (SceneObject* o = hit; o && o != common; o = o->Parent())
    PointerEvents::Execute<PointerEnterHandler>(o, [this](PointerEnterHandler& h) { h.OnPointerEnter(data_); });
  enter_ = hit;
}

void UiSystem::Press(SceneObject* hit) {
  data_.pressPosition = data_.position;
  data_.eligibleForClick = true;
  data_.dragging = false;
  SceneObject* press = PointerEvents::ExecuteHierarchy<PointerDownHandler>(
      hit, [this](PointerDownHandler& h) { h.OnPointerDown(data_); });
  if (!press) press = PointerEvents::GetEventHandler<PointerClickHandler>(hit);
  press_ = press;
  data_.pointerPress = press;
  SceneObject* drag = PointerEvents::GetEventHandler<DragHandler>(hit);
  drag_ = drag;
  data_.pointerDrag = drag;
}

void UiSystem::Release(SceneObject* hit) {
  SceneObject* press = press_.Get();
  PointerEvents::Execute<PointerUpHandler>(press, [this](PointerUpHandler& h) { h.OnPointerUp(data_); });
  SceneObject* clickHandler = PointerEvents::GetEventHandler<PointerClickHandler>(hit);
  if (press && press == clickHandler && data_.eligibleForClick)
    PointerEvents::Execute<PointerClickHandler>(press, [this](PointerClickHandler& h) { h.OnPointerClick(data_); });
  if (data_.dragging)
    PointerEvents::Execute<EndDragHandler>(drag_.Get(), [this](EndDragHandler& h) { h.OnEndDrag(data_); });
  press_.Reset();
  drag_.Reset();
  data_.pointerPress = nullptr;
  data_.pointerDrag = nullptr;
  data_.dragging = false;
  data_.eligibleForClick = false;
}

}  // namespace engine
