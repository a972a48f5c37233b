#pragma once
// WorldLook: what the run world looks like. Game templates carry only markers; when
// something draws, this dresses every template and pooled copy with low-poly meshes
// (through the world's visual hook), gives the cloud wall its clouds, rings the player's
// car so it stands apart from the enemies' look-alike cars and, when the scene has no
// camera of its own yet, adds a follow camera on the player's car.
// Headless runs never install it, so they build exactly the same objects as before.
#include <string_view>

namespace engine {
class SceneObject;
}

class WorldLook {
 public:
  /// Sets the visual hook. Call before the scene is built.
  static void Install();
  /// Dresses `object`, a template or copy of kind `kind` ("Pellet", "Grass.KerbEdge", "PipCar"...).
  static void Dress(engine::SceneObject& object, std::string_view kind);
  /// Dresses the scene's own objects (cloud wall, the player car's ring, sun, fallback camera)
  /// once they exist; returns true when done. Call each frame until it is.
  static bool DressScene();
};
