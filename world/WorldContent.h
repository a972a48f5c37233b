#pragma once
// WorldContent: the pooled templates of the session's own objects — the pickups, the
// tunnel mouths, the side strip, the start prop, the props of the prop library, the
// enemy cars and the car models they drive. Each template carries a Poolable, its tag
// and layer, and a WorldPiece marker; the look comes through WorldVisuals. A template
// that another system registered first under the same name is used as it is.
#include <string>

#include "world/GridCellGroup.h"
#include "world/Point.h"
#include "world/spawn/EnemyType.h"

class Game;
class Poolable;
namespace engine {
class SceneObject;
}

struct WorldContent {
  /// Registers the session's templates and hands them to `game` (pickups, tunnels, side
  /// strip, start cell). Call before the session object is activated.
  static void Assign(Game& game);
  /// The template of a prop `name` with the given footprint and ground.
  static Poolable* PropTemplate(const std::string& name, Point size, GridCellGroup group);
  /// The template of the enemy car of kind `type`, named `name`.
  static Poolable* EnemyCarTemplate(const std::string& name, EnemyType type);
  /// The template of a car model `name` (the model cars wear; players' and enemies').
  static Poolable* CarModelTemplate(const std::string& name);
  /// Registers every template the enemy info file names (enemy cars and car models).
  static void RegisterEnemyTemplates(const std::string& enemyInfoPath);
  /// The template of the power pellet of the active boost `boostName`.
  static Poolable* PowerPelletTemplate(const std::string& boostName);
};
