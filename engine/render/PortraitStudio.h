#pragma once
// PortraitStudio: takes pictures of single objects for the menus (a car's portrait).
// The studio stands far below the world with its own cameras; a subject is
// lent to it for one frame and rendered into a texture, which the menus then show.
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Camera;
class SceneObject;
class Texture;

class PortraitStudio {
 public:
  struct Shot {
    Vector3 cameraOffset{0.0f, 1.3f, 2.2f};  ///< from the subject, looking back at it
    Vector3 lookAtOffset{0.0f, 0.35f, 0.0f};
    float fieldOfView = 30.0f;
    Color background = Color::FromBytes(255, 226, 140);
  };

  /// Moves `subject` into a booth of the studio (one per picture asked for this frame)
  /// and asks for a picture of it into a new `size` x `size` texture, filled in when the
  /// next frame is drawn (headless runs leave it blank). The subject stays in its booth
  /// until taken away or destroyed: return or destroy it after that frame.
  static std::shared_ptr<Texture> Capture(SceneObject& subject, int size, const Shot& shot);
  static std::shared_ptr<Texture> Capture(SceneObject& subject, int size) { return Capture(subject, size, Shot{}); }
  /// Where the studio stands (subjects are placed here).
  static Vector3 Position() { return {0.0f, -2000.0f, 0.0f}; }
};

}  // namespace engine
