#pragma once
// Pointer events: what the event system tells the components of the object under the
// pointer. A component takes part by deriving from the handler interfaces below; only
// active, enabled components receive events.
//
// Press, click and drag go to the nearest object, from the hit object up through its
// ancestors, that has a handler of that kind. Exit goes to every object the pointer
// leaves. A drag starts once the pointer moved `DragThreshold` pixels while held; when
// the object that takes the drag is not the pressed one, the press is released and
// no click follows. A handler may pass an event further up with PassUp.
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  Vector2 position{0.0f};               ///< screen pixels (engine::Input's, y down)
  Vector2 delta{0.0f};                  ///< screen pixels moved since the last frame
  Vector2 pressPosition{0.0f};          ///< where the press began
  Vector2 canvasDelta{0.0f};            ///< the same move in canvas units (y up)
  SceneObject* pointerPress = nullptr;  ///< the object that took the press
  SceneObject* pointerDrag = nullptr;   ///< the object that takes the drag
  SceneObject* pointerEnter = nullptr;  ///< the object under the pointer
  bool dragging = false;
  bool eligibleForClick = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

/// Sending events to objects.
class PointerEvents {
 public:
  static constexpr float DragThreshold = 10.0f;

  /// Calls `call` on every active, enabled handler of type H on `object`; true when any.
  template <class H, class F>
  static bool Execute(SceneObject* object, F&& call);
  /// The nearest object from `start` up (itself included) with an active H handler.
  template <class H>
  static SceneObject* GetEventHandler(SceneObject* start);
  /// Executes on the nearest handling object from `start` up; returns it (or null).
  template <class H, class F>
  static SceneObject* ExecuteHierarchy(SceneObject* start, F&& call) {
    SceneObject* target = GetEventHandler<H>(start);
    if (target) Execute<H>(target, call);
    return target;
  }
  /// Passes an event up from `object`'s parent to the nearest handling ancestor: the
  /// hand-off of buttons inside scroll views. Returns the ancestor that took it.
  template <class H, class F>
  static SceneObject* PassUp(SceneObject& object, F&& call);
};

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {

template <class H, class F>
bool PointerEvents::Execute(SceneObject* object, F&& call) {
  if (!object || !object->ActiveInHierarchy()) return false;
  bool any = false;
  for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
    Component& c = object->ComponentAt(i);
    if (!c.IsActiveAndEnabled()) continue;
    if (H* h = dynamic_cast<H*>(&c)) {
      any = true;
      call(*h);
      if (!object->ActiveInHierarchy()) break;
    }
  }
  return any;
}

template <class H>
SceneObject* PointerEvents::GetEventHandler(SceneObject* start) {
  for (SceneObject* o = start; o; o = o->Parent()) {
    if (!o->ActiveInHierarchy()) continue;
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
      Component& c = o->ComponentAt(i);
      if (c.IsActiveAndEnabled() && dynamic_cast<H*>(&c)) return o;
    }
  }
  return nullptr;
}

template <class H, class F>
SceneObject* PointerEvents::PassUp(SceneObject& object, F&& call) {
  return ExecuteHierarchy<H>(object.Parent(), call);
}

}  // namespace engine
