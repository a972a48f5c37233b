#pragma once
// Scenes: named sets of root objects. A scene is assembled by a registered function;
// loading replaces every loaded scene except the one that survives scene changes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  explicit Scene(std::string name, bool persistent = false);
  ~Scene();
  const std::string& Name() const { return name_; }
  /// The scene that holds objects marked DontDestroyOnLoad.
  bool IsPersistent() const { return persistent_; }
  std::size_t RootCount() const { return roots_.size(); }
  SceneObject& Root(std::size_t index) const { return *roots_[index]; }

 private:
  friend class SceneObject;
  friend class Engine;
  std::string name_;
  bool persistent_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

/// Progress of an asynchronous scene load.
class SceneLoad {
 public:
  bool IsDone() const { return done_; }
  /// 0 when requested, 0.5 once the old scenes are gone, 1 when the new one is built.
  float Progress() const { return progress_; }
  /// Called once when the load completes (at once when already done).
  void OnCompleted(std::function<void()> callback);

 private:
  friend class Engine;
  friend class Scenes;
  std::string sceneName_;
  int stage_ = 0;
  bool done_ = false;
  float progress_ = 0.0f;
  std::vector<std::function<void()>> callbacks_;
};

/// The scene registry and loader (works on the current Engine).
class Scenes {
 public:
  using SceneBuilder = std::function<void(Scene&)>;
  /// Registers the function that assembles the scene `name`.
  static void Register(const std::string& name, SceneBuilder builder);
  static bool IsRegistered(const std::string& name);
  /// Loads `name` over the next frames: first the loaded scenes (but the persistent one)
  /// are destroyed, on the following frame the new scene is built and becomes active.
  /// An unknown name logs an error and returns a load that never completes.
  static std::shared_ptr<SceneLoad> LoadAsync(const std::string& name);
  /// Loads at once (tests and start-up).
  static bool Load(const std::string& name);
  /// The scene new root objects go into.
  static Scene& Active();
};

}  // namespace engine
