#pragma once
// PanelManager: finds every Panel below its object and keeps the active list (bottom
// first, the last one on top). Opening a stacked panel hides the stacked panels under
// it; closing it brings back the one below at the end of the frame. Game time stops
// while the top stacked panel, or an overlay above it, has PauseTime. The back key
// (Escape) goes to the top panel.
#include <typeinfo>
#include <vector>

#include "engine/routine/Routine.h"
#include "foundation/Singleton.h"
#include "screens/framework/Panel.h"

namespace engine {
class UiCamera;
}

class PanelManager : public Singleton<PanelManager> {
 public:
  /// The camera of the canvas on the manager's object (null without a canvas).
  const engine::UiCamera* UICamera() const { return uiCamera; }

  /// Collects the panels again (inactive ones too), then resets the active list.
  void ReloadAllPanels();
  /// Drops pending shows and hides, empties the list, force-hides every panel, shows the
  /// AlwaysShow ones and switches on the EnabledButHidden ones.
  void ResetActivePanels();

  /// The first loaded panel of class T (or derived), or null.
  template <class T>
  T* GetPanel() const {
    for (Panel* p : loadedPanels)
      if (auto* t = dynamic_cast<T*>(p)) return t;
    return nullptr;
  }
  /// Shows the panel of class T; a missing one is logged and nothing happens.
  template <class T>
  void ShowPanel() {
    if (T* p = GetPanel<T>()) p->Show();
    else MissingPanel(typeid(T).name());
  }
  /// Closes the panel of class T; a missing one is logged and nothing happens.
  template <class T>
  void HidePanel() {
    if (T* p = GetPanel<T>()) p->Hide(true);
    else MissingPanel(typeid(T).name());
  }
  /// Shows the panel of class T after `delay` seconds of game time.
  template <class T>
  void ShowPanelDelayed(float delay) {
    if (T* p = GetPanel<T>()) ShowPanelDelayed(p, delay);
    else MissingPanel(typeid(T).name());
  }
  void ShowPanelDelayed(Panel* panel, float delay);

  /// The top of the active list, or null.
  Panel* GetActivePanel() const { return activePanels.empty() ? nullptr : activePanels.back(); }
  /// The top-most stacked panel of the active list, or null.
  Panel* GetActiveNormalPanel() const;
  const std::vector<Panel*>& ActivePanels() const { return activePanels; }
  const std::vector<Panel*>& LoadedPanels() const { return loadedPanels; }

  // ---- used by Panel ----
  /// Puts `panel` on top (hiding the stacked panels under a stacked one); true when it
  /// was not in the list before.
  bool AddActivePanel(Panel& panel);
  /// Takes `panel` off the list; false when it was not in it.
  bool RemoveActivePanel(Panel& panel);
  void UpdateTimeScale();
  /// A panel finished hiding: re-show the top stacked panel at the end of the frame.
  void PanelDidHide(Panel& panel);

  /// A panel is going away: forget it.
  void Forget(Panel& panel);

  void Update() override;

  /// Logs "No panel of type <name> is loaded".
  static void MissingPanel(const char* mangledTypeName);

 protected:
  void Initialize() override;
  void Deinitialize() override;

 private:
  static engine::Routine ShowActiveNormalIE(engine::Handle<PanelManager> manager);
  static engine::Routine ShowDelayedIE(engine::Handle<Panel> panel, float delay);

  std::vector<Panel*> loadedPanels;
  std::vector<Panel*> activePanels;
  const engine::UiCamera* uiCamera = nullptr;
};
