#pragma once
// RunCameras: the run's cameras. The game camera and its follow rig are on whenever the
// garage is not shown; the crash rig closes in on the wreck from a crash until the world
// is cleared.
namespace engine {
class Camera;
class VirtualCamera;
}  // namespace engine

class RunCameras {
 public:
  // ---- scene data (set when the scene is assembled, before the first frame) ----
  engine::Camera* gameCamera = nullptr;
  engine::VirtualCamera* gameVirtualCamera = nullptr;
  engine::VirtualCamera* crashVirtualCamera = nullptr;

  /// The game camera and its follow rig on (true) or off.
  void ShowGame(bool show);
  /// The crash rig on (true) or off.
  void ShowCrash(bool show);
  /// Whether the game camera is enabled.
  bool GameCameraEnabled() const;
};
