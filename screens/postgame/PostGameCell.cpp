#include "screens/postgame/PostGameCell.h"

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "foundation/BWLog.h"

namespace {

// A group's animator gets one request at a time: an older trigger still pending (set
// while the cell was off) must not play after the newer one.
void Request(engine::Animator* animator, std::string_view trigger) {
  if (!animator) return;
  for (std::string_view t : {"Show", "Hide", "ShowInstant", "HideInstant"}) animator->ResetTrigger(t);
  animator->SetTrigger(trigger);
}

}  // namespace

void PostGameCell::Initialize() {
  if (initialized) return;
  initialized = true;
  Init();
}

void PostGameCell::OnEnable() {
  // The screen initializes its cells as it opens; a cell switched on some other way
  // gets its set-up here, before it is prepared.
  Initialize();
  currentContentGroupIndex = 0;
  firstGroupSelected = false;
  // Whatever the cell showed last time goes; PrepareCell picks the one group that comes back.
  for (engine::Animator* group : contentGroups)
    if (group) group->SetTrigger("HideInstant");
  PrepareCell();
}

void PostGameCell::SelectContentGroup(int index, bool instant) {
  if (index == currentContentGroupIndex && firstGroupSelected) return;
  if (index < 0 || index >= static_cast<int>(contentGroups.size())) {
    Brindlewick::BWLog::LogError("'" + GetSceneObject().Name() + "' has no content group " + std::to_string(index));
    return;
  }
  firstGroupSelected = true;
  if (currentContentGroupIndex != index && currentContentGroupIndex < static_cast<int>(contentGroups.size()))
    Request(contentGroups[static_cast<std::size_t>(currentContentGroupIndex)], instant ? "HideInstant" : "Hide");
  Request(contentGroups[static_cast<std::size_t>(index)], instant ? "ShowInstant" : "Show");
  currentContentGroupIndex = index;
}
