#pragma once
// StarRating: a row of star slots showing a level. Each child of its object is a slot
// whose second child is the lit star; SetStarRating(n) lights the first n.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

class StarRating : public engine::Component {
 public:
  /// Lights star i (from 0) exactly when i < `rating`.
  void SetStarRating(int rating);
  int Rating() const { return rating; }
  const std::vector<engine::SceneObject*>& Stars() const { return stars; }

  void Awake() override;

 private:
  std::vector<engine::SceneObject*> stars;
  int rating = 0;
};
