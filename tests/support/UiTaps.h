#pragma once
// Finding interface elements by name and tapping them the way a finger does: the
// pointer down over the element's centre for a frame, then up, on the Main scene's
// 1080x1920 canvas (screen y grows downwards).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

/// The first object named `name` below `root`, depth first, or null.
inline engine::SceneObject* FindBelow(const engine::SceneObject& root, std::string_view name) {
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    engine::SceneObject& child = root.Child(i);
    if (child.Name() == name) return &child;
    if (engine::SceneObject* deeper = FindBelow(child, name)) return deeper;
  }
  return nullptr;
}

/// The object at `path` ("Row/Child/..."): its first name looked up below the first of
/// the named `pages` that holds it (a screen's own objects before the menu's under it,
/// which has rows of the same names), else anywhere; each later name below the one
/// before. Null when a name is missing.
inline engine::SceneObject* FindPath(engine::Engine& engine, std::string_view path,
                                     std::initializer_list<std::string_view> pages) {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  engine::SceneObject* o = nullptr;
  for (std::string_view page : pages) {
    if (o) break;
    if (engine::SceneObject* panel = engine.FindObject(page)) o = FindBelow(*panel, head);
  }
  if (!o) o = engine.FindObject(head);
  for (std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
       o && !rest.empty();) {
    const std::size_t next = rest.find('/');
    o = FindBelow(*o, rest.substr(0, next));
    rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
  }
  return o;
}

/// A tap on `element` (which must be on screen), then `settle` frames.
inline void TapCentre(engine::Engine& engine, engine::SceneObject& element, int settle = 30) {
  ASSERT_TRUE(element.ActiveInHierarchy()) << element.Name() << " is not on screen";
  const engine::Vector2 c = engine::RectTransform::Of(element).Rect().Center();
  const engine::Vector2 screen{c.x, 1920.0f - c.y};
  engine::Input::SetPointer(true, screen);
  engine.StepFrames(1);
  engine::Input::SetPointer(false, screen);
  engine.StepFrames(settle);
}

/// A tap at `screen` (pixels, y down) as a mouse gives it: the pointer moves there for a
/// frame, goes down for a frame, comes up, then `settle` frames.
inline void TapAt(engine::Engine& engine, engine::Vector2 screen, int settle = 1) {
  engine::Input::MovePointer(screen);
  engine.StepFrames(1);
  engine::Input::SetPointer(true, screen);
  engine.StepFrames(1);
  engine::Input::SetPointer(false, screen);
  engine.StepFrames(settle);
}

}  // namespace testsupport
