#pragma once
// CarItemView: draws one item of the car strip from its CharacterState: the portrait in
// colour or grey, the padlock of a locked car, the frame in the outline colour and the
// shadow under the selected car.
#include "engine/core/Component.h"

class CharacterState;
namespace engine {
class Image;
class SceneObject;
}  // namespace engine

class CarItemView : public engine::Component {
 public:
  // ---- scene settings ----
  CharacterState* state = nullptr;
  engine::Image* frame = nullptr;
  engine::Image* portrait = nullptr;
  engine::SceneObject* padlock = nullptr;
  engine::SceneObject* shadow = nullptr;

  /// Applies the state now (also done every frame).
  void Apply();
  void Update() override { Apply(); }
};
