#pragma once
// SwipeManager: turns finger drags (and mouse drags) into at most one direction per
// stroke. A stroke swipes once it reaches 2.5 inches per second; it stays the same swipe
// while it keeps above 0.25 in/s and bends less than 120 degrees from where it started,
// so a stroke that slows down and speeds up again, or turns sharply, swipes again.
//
// Angles are measured clockwise from straight up and skewed by 18 degrees, so drags from
// 333 to 63 degrees count as up, 63 to 153 right, 153 to 243 down, 243 to 333 left.
//
// The pointer of engine::Input feeds it the way a finger does: pointer down begins a
// drag, held and moving drags, up ends it.
#include "engine/core/Math.h"
#include "foundation/Handler.h"
#include "foundation/Singleton.h"
#include "world/Point.h"

class SwipeManager : public Singleton<SwipeManager> {
 public:
  /// Below this speed (inches per second) an active swipe ends.
  static constexpr float swipeDeactivateSpeed = 0.25f;
  /// From this speed (inches per second) a stroke swipes.
  static constexpr float swipeActivateSpeed = 2.5f;
  /// A stroke bending this far (degrees) from its swipe's angle swipes again.
  static constexpr float swipeRemainActiveAngle = 120.0f;
  /// Dots per inch assumed when the display reports none, so a mouse drag still swipes.
  static constexpr float FallbackDpi = 160.0f;

  SwipeManager() { OnSwipe.Reserve(SwipeListenersAhead); }

  /// Raised with the unit direction of each recognised swipe. Its listeners (the car,
  /// the menu while it is up) come and go with the screens: their room is made ahead.
  Handler<::Point> OnSwipe;
  static constexpr std::size_t SwipeListenersAhead = 4;

  /// A drag began at `pointer` (screen pixels).
  void OnBeginDrag(engine::Vector2 pointer);
  /// The drag moved to `pointer`.
  void OnDrag(engine::Vector2 pointer);
  /// The drag ended at `pointer`.
  void OnEndDrag(engine::Vector2 pointer);

  /// One frame of recognition over `deltaTime` seconds at `dpi` dots per inch.
  void Recognize(float deltaTime, float dpi);
  /// The direction index (0 up, 1 right, 2 down, 3 left) of a drag of `delta` pixels (y up).
  static int DirectionIndexOf(engine::Vector2 delta);

  bool SwipeActive() const { return swipeActive; }
  float SwipeActivatedAngle() const { return swipeActivatedAngle; }

  /// Feeds the pointer of this frame, then recognises.
  void Update() override;

 private:
  static float SkewedAngle(engine::Vector2 delta);

  engine::Vector2 lastPosition{0.0f};
  engine::Vector2 position{0.0f};
  bool swipeActive = false;
  float swipeActivatedAngle = 0.0f;
};
