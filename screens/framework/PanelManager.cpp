/*
 * Keeps two lists of panels: those found below the manager's object and those now open, in
 * stacking order. Panel::Show and Panel::Hide call in to join or leave the open list, and each
 * such change recomputes the time scale. When a panel that is not Modal finishes hiding, a routine
 * re-shows the top stacked one at the end of the frame. The lists hold raw pointers, so a
 * destroyed panel must go through Forget.
 */
#include "screens/framework/PanelManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Routines.h"
#include "engine/ui/Canvas.h"
#include "foundation/BWLog.h"
#include "screens/framework/ScreenBehaviours.h"
#include "services/accessibility/KeyBindings.h"

void PanelManager::Initialize() {
  ScreenBehaviours::Register();
  if (const engine::Canvas* canvas = GetSceneObject().GetComponent<engine::Canvas>()) uiCamera = &canvas->Camera();
  activePanels.clear();
  ReloadAllPanels();
  for (Panel* panel : loadedPanels) panel->PrepareAhead();
}

void PanelManager::Deinitialize() {
  // a torn-down manager never leaves the game frozen
  engine::Time::SetTimeScale(1.0f);
}

void PanelManager::ReloadAllPanels() {
  loadedPanels.clear();
  GetSceneObject().GetComponentsInChildren<Panel>(loadedPanels, true);
  // every panel may be up at once: showing one more never grows the list
  activePanels.reserve(loadedPanels.size());
  ResetActivePanels();
}

void PanelManager::ResetActivePanels() {
  // Stops pending ShowIE and DidHideIE routines too, since panels run them on this manager; a late
  // one could present a panel after the reset.
  engine::Routines::StopAll(*this);
  activePanels.clear();
  for (std::size_t i = 0; i < loadedPanels.size(); ++i) {
    Panel* p = loadedPanels[i];
    // The list is already empty, so RemoveActivePanel returns false here and a presented panel
    // runs OnHide but not OnClose.
    p->ForceHide();
    if (p->panelShowType == Panel::PanelShowType::AlwaysShow) p->Show();
    if (p->panelShowType == Panel::PanelShowType::EnabledButHidden) p->GetSceneObject().SetActive(true);
  }
  UpdateTimeScale();
}

void PanelManager::Forget(Panel& panel) {
  std::erase(loadedPanels, &panel);
  // Recomputed so that destroying an open panel with PauseTime does not leave the game frozen.
  if (std::erase(activePanels, &panel) > 0) UpdateTimeScale();
}

Panel* PanelManager::GetActiveNormalPanel() const {
  for (auto it = activePanels.rbegin(); it != activePanels.rend(); ++it)
    if ((*it)->IsStacked()) return *it;
  return nullptr;
}

bool PanelManager::AddActivePanel(Panel& panel) {
  if (panel.panelShowType == Panel::PanelShowType::LeaveOut) return false;
  bool added = true;
  if (auto it = std::find(activePanels.begin(), activePanels.end(), &panel); it != activePanels.end()) {
    // An open panel moves to the top instead of being listed twice.
    activePanels.erase(it);
    added = false;
  }
  if (panel.IsStacked()) {
    // Hide may change the list (a panel may close others from its hooks): walk a copy
    // of the positions from the top down.
    for (std::size_t i = activePanels.size(); i-- > 0;) {
      // Hooks can shorten the list during the walk: if it drops to 1 entry while i is 2, that
      // position is skipped.
      if (i >= activePanels.size()) continue;
      Panel* other = activePanels[i];
      if (other->IsStacked()) other->Hide(false);
    }
  }
  // Pushed after the loop, so the panel never hides itself.
  activePanels.push_back(&panel);
  UpdateTimeScale();
  return added;
}

bool PanelManager::RemoveActivePanel(Panel& panel) {
  if (panel.panelShowType == Panel::PanelShowType::LeaveOut) return false;
  auto it = std::find(activePanels.begin(), activePanels.end(), &panel);
  if (it == activePanels.end()) return false;
  activePanels.erase(it);
  UpdateTimeScale();
  return true;
}

void PanelManager::UpdateTimeScale() {
  bool pause = false;
  // Walks from the top down to the first stacked panel. With a pausing stacked panel under a
  // non-pausing one, the walk stops at the upper one and the scale stays 1.
  for (auto it = activePanels.rbegin(); it != activePanels.rend(); ++it) {
    pause = pause || (*it)->PauseTime;
    if ((*it)->IsStacked()) break;
  }
  engine::Time::SetTimeScale(pause ? 0.0f : 1.0f);
}

void PanelManager::PanelDidHide(Panel& panel) {
  // A Modal panel hid nothing when it opened, so there is nothing to bring back.
  if (panel.panelShowType == Panel::PanelShowType::Modal) return;
  if (IsActiveAndEnabled()) engine::Routines::Start(*this, ShowActiveNormalIE(engine::Handle<PanelManager>(this)));
}

engine::Routine PanelManager::ShowActiveNormalIE(engine::Handle<PanelManager> handle) {
  co_await engine::EndOfFrame{};
  if (PanelManager* manager = handle.Get())
    if (Panel* top = manager->GetActiveNormalPanel()) top->Show();
}

void PanelManager::ShowPanelDelayed(Panel* panel, float delay) {
  if (IsActiveAndEnabled()) engine::Routines::Start(*this, ShowDelayedIE(engine::Handle<Panel>(panel), delay));
}

engine::Routine PanelManager::ShowDelayedIE(engine::Handle<Panel> handle, float delay) {
  co_await engine::WaitSeconds{delay};
  if (Panel* panel = handle.Get()) panel->Show();
}

void PanelManager::MissingPanel(const char* mangledTypeName) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangledTypeName, nullptr, nullptr, &status);
  Brindlewick::BWLog::LogError(std::string("No panel of type ") +
                               (status == 0 && readable ? readable : mangledTypeName) + " is loaded");
  // __cxa_demangle allocates its result with malloc, so it is freed here; on failure it is null,
  // which free accepts.
  std::free(readable);
}

void PanelManager::Update() {
  if (KeyBindings::Down(InputAction::Back) && !activePanels.empty()) activePanels.back()->OnBackButtonPressed();
}
