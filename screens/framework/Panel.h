#pragma once
// Panel: the base of every screen. A panel is a scene object under the interface's
// canvas; the PanelManager keeps the list of open panels and decides which one shows.
//
// Show() presents the panel at the end of the frame (it joins the active list at once);
// Hide() plays the hide animation ("IsClosing" + trigger "Hide" on the panel's own
// animator, ended by the PanelHideBehaviour on the hide state) or hides at once;
// Hide(true) and Close() also take it off the active list. The waits run as routines
// of the PanelManager, so switching a panel's own object off never cuts them short.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class AudioClip;
}  // namespace engine

class Panel : public engine::Component {
 public:
  enum class PanelShowType : int {
    Normal = 0,            ///< stacked: hides the stacked panels under it; they return when it closes
    AlwaysShow = 1,        ///< overlay shown by every reset; ignores Hide
    EnabledButHidden = 2,  ///< stacked, but its object stays active when hidden
    Modal = 3,             ///< overlay: hides nothing, re-shows nothing
    LeaveOut = 4,          ///< never in the active list
  };

  /// While this panel takes part in the time-scale rule, game time is frozen.
  bool PauseTime = false;
  /// Hide by playing the hide animation (when there is an animator with a controller).
  bool HideWithAnimation = true;
  PanelShowType panelShowType = PanelShowType::Normal;
  /// One-shot: run once when the panel finished hiding, then cleared.
  std::function<void()> hideAction;
  /// One-shot: run once when the panel finished closing, then cleared.
  std::function<void()> closeAction;
  engine::AudioClip* appearSound = nullptr;
  engine::AudioClip* disappearSound = nullptr;

  /// Presents the panel at the end of this frame (nothing when already presented).
  void Show();
  /// Starts hiding; with `removeActive` the panel also leaves the active list.
  virtual void Hide(bool removeActive = true);
  /// Hide(true).
  void Close() { Hide(true); }
  /// Hides at once: no animation, no sound, no waiting.
  void ForceHide();
  /// Ends a hide: switches the object off (unless EnabledButHidden) and finishes next frame.
  void DidHide(bool removed);
  /// The end of a hide: hooks and one-shot callbacks.
  void DidHideAction(bool removed);

  /// The device's back key while this panel is on top; the base closes the panel.
  virtual void OnBackButtonPressed() { Hide(true); }
  /// Once, when the scene's panels are collected (shown or not): bindings a panel needs
  /// on its first showing are made here, so that first showing mid-session builds nothing.
  virtual void PrepareAhead() {}
  /// The panel was shown after newly joining the active list.
  virtual void OnOpen() {}
  /// The panel became visible.
  virtual void OnShow() {}
  /// The panel finished hiding.
  virtual void OnHide() {}
  /// The panel finished hiding and left the active list.
  virtual void OnClose() {}

  bool IsBeingPresented() const { return isBeingPresented; }
  bool IsStacked() const {
    return panelShowType == PanelShowType::Normal || panelShowType == PanelShowType::EnabledButHidden;
  }
  engine::Animator* PanelAnimator() const { return panelAnimator; }

  /// Creation hook: fetches the animator. Overrides call the base first.
  void Awake() override;
  void OnDestroy() override;

 protected:
  bool isBeingPresented = false;
  engine::Animator* panelAnimator = nullptr;

 private:
  static engine::Routine ShowIE(engine::Handle<Panel> panel, bool added);
  static engine::Routine DidHideIE(engine::Handle<Panel> panel, bool removed);
  void PlaySound(engine::AudioClip* clip);
};
