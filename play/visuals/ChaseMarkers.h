#pragma once
// ChaseMarkers: sits on the run's camera and shows where the chasers are that the
// player cannot see. Every enemy car just off the picture (within reach of the player's
// car) gets a small badge at the edge of the screen in its car's colour, with an arrow
// pointing at it; the badge grows as the car closes in. A car that drives into the
// picture from off screen is ringed for a moment on the road, so it is seen at once.
// The badges are children of the camera, so they stay put on the screen as it moves.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {
class Camera;
class Material;
class SceneObject;
}  // namespace engine
class Enemy;

class ChaseMarkers : public engine::Component {
 public:
  static constexpr int MaxMarkers = 8;
  static constexpr int MaxTracked = 24;

  /// Cells from the player's car within which an unseen enemy is marked.
  float reach = 12.0f;
  /// Badge radius as a share of the screen's height, far and near.
  float farSize = 0.02f, nearSize = 0.034f;
  /// Seconds a car entering the picture stays ringed.
  float highlightSeconds = 0.7f;

  /// Where the edge badge of a point at normalised screen position `ndc` (x right, y up,
  /// -1..1 across the picture; beyond for points off it) goes: on the border of the box
  /// `inset`, along the line from the centre, with the angle (degrees, 0 = right,
  /// counter-clockwise) it points at.
  static engine::Vector2 EdgePoint(engine::Vector2 ndc, engine::Vector2 inset, float& degrees);

  /// Badges shown this frame; the first ShownMarkers() of them are in use.
  int ShownMarkers() const { return shown_; }
  /// Badge `i` (0..MaxMarkers-1) and the colour it shows.
  const engine::SceneObject& MarkerObject(int i) const { return *markers_[i].object; }
  engine::Color MarkerColor(int i) const;
  /// Rings shown this frame (for tests).
  int ShownHighlights() const;

  void Awake() override;
  void LateUpdate() override;

 private:
  struct Marker {
    engine::SceneObject* object = nullptr;
    std::shared_ptr<engine::Material> paint;
  };
  struct Highlight {
    engine::SceneObject* object = nullptr;
    std::shared_ptr<engine::Material> paint;
    const Enemy* enemy = nullptr;
    float age = 0.0f;
  };
  struct Track {
    const Enemy* enemy = nullptr;
    bool marked = false;  // off the picture and within reach last frame
  };
  static engine::Color PaintOf(const Enemy& enemy);
  void StartHighlight(const Enemy& enemy);

  engine::Camera* camera_ = nullptr;
  Marker markers_[MaxMarkers];
  Highlight highlights_[MaxMarkers];
  Track tracks_[MaxTracked], nextTracks_[MaxTracked];
  int trackCount_ = 0;
  int shown_ = 0;
};
