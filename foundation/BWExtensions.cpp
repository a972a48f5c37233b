/*
 * Searches a scene subtree by name, recursing one level per generation.
 */
#include "foundation/BWExtensions.h"

#include "engine/core/SceneObject.h"

namespace Brindlewick {

engine::SceneObject* BWExtensions::FindDeepChild(const engine::SceneObject& parent, std::string_view name) {
  if (engine::SceneObject* direct = parent.FindChild(name)) return direct;
  // Depth-first: a deep match under an earlier child beats a shallower one under a later child.
  for (std::size_t i = 0; i < parent.ChildCount(); ++i)
    if (engine::SceneObject* found = FindDeepChild(parent.Child(i), name)) return found;
  return nullptr;
}

}  // namespace Brindlewick
