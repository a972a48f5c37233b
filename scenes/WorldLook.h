#pragma once
// WorldLook: what the run world looks like. Game templates carry only markers; when
// something draws, this dresses every template and pooled copy with low-poly meshes
// (through the world's visual hook) as it is built: pickups by their kind, cars, props,
// road pieces, decorations and effects by their look names, and the scene's own objects
// (the cloud wall, the ring under the player's car, the run's light) by the looks below.
// A kind without a look is logged once. Headless runs never install it, so they build
// exactly the same objects as before.
#include <string_view>

namespace engine {
class SceneObject;
}

class WorldLook {
 public:
  /// The looks of the scene's own objects, applied where the scene builds them.
  static constexpr std::string_view CloudWallLook = "Scene.CloudWall";
  static constexpr std::string_view PlayerGlowLook = "Scene.PlayerGlow";
  /// The run's camera: things standing between it and the player's car turn see-through,
  /// and chasers just off the picture are marked at its edge.
  static constexpr std::string_view GameCameraLook = "Scene.GameCamera";
  /// Adds the run's light under the object; apply once the garage (with its own light) is built.
  static constexpr std::string_view SunlightLook = "Scene.Sunlight";

  /// Sets the visual hook. Call before the scene is built.
  static void Install();
  /// Dresses `object`, a template, copy or scene object of kind `kind` ("Pellet",
  /// "Grass.KerbEdge", "PipCar", "Effects.Sleep", "Scene.CloudWall"...).
  static void Dress(engine::SceneObject& object, std::string_view kind);
};
