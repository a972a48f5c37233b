#pragma once
// CloudsCrashFraming: how a car caught by the cloud wall is seen. Instead of the
// usual crash view from behind, where the wall itself would hide the car, a camera rig
// high over the car looks down on the wall's white bank; the wall's puffs roll on over
// the car for a moment (the puffs only: the wall stays where the run left
// it), thinning to mist where they cover it, so the player sees the clouds take the car.
// Sits on the cloud wall, whose puffs are under `billow`; only drawing runs have it.
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class VirtualCamera;
}  // namespace engine

class CloudsCrashFraming : public engine::Component {
 public:
  /// The holder of the wall's puffs, moved forward over the caught car.
  engine::SceneObject* billow = nullptr;
  /// Rows the puffs roll on past the wall's front, and over how many seconds.
  float rollRows = 2.2f;
  float rollSeconds = 0.7f;

  /// The rig that frames a clouds crash (null before the component wakes).
  engine::VirtualCamera* Rig() const { return rig_; }
  /// How far the puffs have rolled on, in rows.
  float Rolled() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnRoundEnd(std::string_view reason, int row, int score, std::string_view segment);
  void Settle();

  engine::VirtualCamera* rig_ = nullptr;
  class Player* player_ = nullptr;
  class Game* game_ = nullptr;
  float rolling_ = -1.0f;  // seconds since the clouds took the car; below 0: not rolling
};
