#pragma once
// TransitionPanel: the full-screen door transition. Show(callback) switches it on, which
// plays its door animation from the start: the doors close, the callback runs once
// while they are shut (animation event "DoorsClosedInAnim", or a state carrying the
// TransitionPanelBehaviour), the doors open and the transition switches itself off
// ("TransitionCompleteInAnim"). Showing it again before the doors shut replaces the
// callback, so only the last one runs; showing it again once they have shut (while they
// open, or from the callback itself) closes them again for the new callback.
#include <functional>
#include <string_view>

#include "foundation/Singleton.h"

class TransitionPanel : public Singleton<TransitionPanel> {
 public:
  using DoorsClosedDelegate = std::function<void()>;

  /// Stores the callback (replacing an earlier one) and starts the doors, or starts
  /// them again when they have already shut.
  void Show(DoorsClosedDelegate doorsClosed = nullptr);
  /// Switches the transition off.
  void Hide();
  bool IsShowing() const;
  /// The doors are shut: runs the stored callback, if any, and forgets it.
  void DoorsClosedInAnim();
  /// The sequence ended.
  void TransitionCompleteInAnim() { Hide(); }

  /// Switches itself off when its scene starts, unless a Show came first (a run that
  /// starts on the very first frame must still see its doors and its callback).
  void Start() override;
  bool OnAnimationEvent(std::string_view name) override;

 private:
  DoorsClosedDelegate doorsClosedDelegate;
  bool showRequested = false;
  bool doorsShut = false;  // this showing's doors have shut (its callback has run)
};
