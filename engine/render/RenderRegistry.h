#pragma once
// RenderRegistry: the engine's lists of everything that can be seen (enabled mesh
// renderers, texts, particle effects, cameras, camera brains). Components join in
// OnEnable and leave in OnDisable, so a frame never searches the scene tree. It also
// runs the camera brains in the camera phase.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"

namespace engine {

class MeshRenderer;
class TextMesh;
class ParticleSystem;
class CameraBrain;
class VirtualCamera;
class DirectionalLight;

/// An unordered list with O(1) removal; each member keeps its slot.
template <class T>
class RegisteredList {
 public:
  /// Room for `count` members before the lists grow (joining mid-run then never allocates).
  void Reserve(std::size_t count) {
    items_.reserve(count);
    slots_.reserve(count);
  }
  void Add(T* item, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items_.size());
    items_.push_back(item);
    slots_.push_back(&slot);
  }
  void Remove(int& slot) {
    if (slot < 0 || slot >= static_cast<int>(items_.size())) return;
    const auto last = items_.size() - 1;
    items_[slot] = items_[last];
    slots_[slot] = slots_[last];
    *slots_[slot] = slot;
    items_.pop_back();
    slots_.pop_back();
    slot = -1;
  }
  const std::vector<T*>& Items() const { return items_; }

 private:
  std::vector<T*> items_;
  std::vector<int*> slots_;
};

class RenderRegistry : public Service {
 public:
  RenderRegistry();
  ~RenderRegistry() override;

  /// The registry of the current engine (made on first use).
  static RenderRegistry& Get() { return Engine::Current().GetService<RenderRegistry>(); }

  RegisteredList<MeshRenderer> meshRenderers;
  RegisteredList<TextMesh> texts;
  RegisteredList<ParticleSystem> particles;
  RegisteredList<Camera> cameras;
  RegisteredList<CameraBrain> brains;
  RegisteredList<VirtualCamera> rigs;
  RegisteredList<DirectionalLight> lights;
  /// Cameras asked to render once into their texture (disabled ones included).
  std::vector<Handle<Camera>> renderRequests;

 private:
  int cameraSystem_ = 0;
};

}  // namespace engine
