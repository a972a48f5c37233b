#pragma once
// CarPortraits: the pictures of the cars that the menus show (the car strip, the puzzle
// pieces). On its first frame it lends a copy of every character's garage car to the
// engine's portrait studio and registers the picture under the character's icon name;
// the copies go away once the pictures are drawn. Only a game that draws takes them:
// headless runs build nothing extra, and the menus show each car's paint colour instead.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
}

class CarPortraits : public engine::Component {
 public:
  static constexpr int PortraitSize = 256;

  /// Portraits are taken from now on (the game draws). Call before the scene is built.
  static void Install() { installed = true; }
  static bool Installed() { return installed; }

  void Start() override;
  void Update() override;

 private:
  static inline bool installed = false;
  int framesLeft = -1;
  std::vector<engine::Handle<engine::SceneObject>> subjects;
};
