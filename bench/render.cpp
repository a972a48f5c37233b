// Rendering: a frame of a street with a few thousand instanced pieces (road tiles,
// pellets, trees) at 720x1280 through SDL's offscreen driver, its draw calls, and proof
// that a steady frame allocates nothing on our side and asks the driver for no new
// storage. BM_DrawList is the CPU gathering
// alone (no GL), the part that grows with the scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/support/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlStorage.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;

// A street grid `pieces` strong: a road tile and a pellet per road cell, trees on the
// rest, a few cars with shadows, a score label and a sparkle. Returns the camera.
Camera& BuildCity(int pieces) {
  auto& camObj = SceneObject::Create("Camera");
  camObj.GetTransform().SetPosition({13, 22, -10});
  camObj.GetTransform().SetRotation(LookRotation(Vector3(0, -22, 30)));
  auto& cam = camObj.AddComponent<Camera>();
  cam.SetFade(60.0f, 90.0f);
  auto road = std::make_shared<Material>("Road", Color::FromBytes(60, 62, 70));
  auto grass = std::make_shared<Material>("Grass", Color::FromBytes(110, 200, 90));
  auto pellet = std::make_shared<Material>("Pellet", Color::FromBytes(255, 230, 120));
  auto leaves = std::make_shared<Material>("Leaves", Color::FromBytes(60, 160, 70));
  auto tile = MeshBuilder::Box({1, 0.1f, 1});
  auto ball = MeshBuilder::Sphere(0.12f, 4, 8);
  auto tree = MeshBuilder::Cone(0.4f, 1.2f, 8);
  auto& root = SceneObject::Create("City");
  int made = 0;
  for (int z = 0; made < pieces; ++z)
    for (int x = 0; x < 27 && made < pieces; ++x) {
      const bool isRoad = x % 4 == 1 || z % 5 == 0;
      auto& cell = SceneObject::Create("Cell", &root);
      cell.GetTransform().SetLocalPosition({static_cast<float>(x), 0, static_cast<float>(z)});
      cell.AddComponent<MeshRenderer>(tile, isRoad ? road : grass);
      ++made;
      auto& extra = SceneObject::Create(isRoad ? "Pellet" : "Tree", &cell);
      extra.GetTransform().SetLocalPosition({0, isRoad ? 0.3f : 0.65f, 0});
      extra.AddComponent<MeshRenderer>(isRoad ? ball : tree, isRoad ? pellet : leaves);
      ++made;
    }
  auto body = std::make_shared<Material>("Body", Color::FromBytes(235, 60, 50));
  for (int i = 0; i < 6; ++i) {
    auto& car = SceneObject::Create("Car", &root);
    car.GetTransform().SetLocalPosition({1.0f + 4.0f * i, 0.4f, 3.0f + i});
    car.AddComponent<MeshRenderer>(MeshBuilder::RoundedBox({0.8f, 0.5f, 1.1f}, 0.2f), body).SetCastsShadow(true);
  }
  auto& label = SceneObject::Create("Score", &root);
  label.GetTransform().SetLocalPosition({13, 1, 6});
  label.AddComponent<TextMesh>().SetText("1234");
  auto& sparkle = SceneObject::Create("Sparkle", &root);
  sparkle.GetTransform().SetLocalPosition({13, 0.5f, 5});
  ParticleSettings s;
  s.loop = true;
  s.emissionRate = 60.0f;
  s.maxParticles = 64;
  sparkle.AddComponent<ParticleSystem>(s);
  return cam;
}

struct Gl {
  Window window;
  std::unique_ptr<Renderer> renderer;
  std::string error;
  bool Open() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window::Settings settings;
    settings.width = 720;
    settings.height = 1280;
    settings.vsync = false;
    if (!window.Open(settings)) {
      error = "no OpenGL context";
      return false;
    }
    renderer = CreateGlRenderer(error);
    return renderer != nullptr;
  }
};

void BM_RenderFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Gl gl;
  if (!gl.Open()) {
    state.SkipWithError(gl.error.c_str());
    return;
  }
  {
    Engine engine;
    engine.Time().fixedStep = true;
    BuildCity(static_cast<int>(state.range(0)));
    Renderer& r = *gl.renderer;
    engine.AddSystem(FramePhase::Render, 0, [&] { r.RenderFrame(gl.window.DrawableSize()); });
    for (int i = 0; i < 120; ++i) {  // warm-up: GPU copies made, lists (particles too) at full size
      engine.Step(1.0f / 60.0f);
      gl.window.Present();
    }
    const std::uint64_t storageBefore = GlStorage::Count();
    benchsupport::AllocationGuard guard(state);
    for (auto _ : state) {
      engine.Step(1.0f / 60.0f);
      gl.window.Present();  // the software rasteriser finishes the frame here
    }
    guard.Finish();
    if (const std::uint64_t storage = GlStorage::Count() - storageBefore)
      benchsupport::FailSteadyState(state, "driver storage asked for in steady frames: " + std::to_string(storage));
    state.counters["drawCalls"] = r.Stats().drawCalls;
    state.counters["instances"] = r.Stats().instances;
    state.counters["culled"] = r.Stats().culled;
  }
  gl.renderer.reset();
}
BENCHMARK(BM_RenderFrame)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_DrawList(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  engine.Time().fixedStep = true;
  Camera& cam = BuildCity(static_cast<int>(state.range(0)));
  engine.StepFrames(2);
  DrawList list;
  for (int i = 0; i < 3; ++i) list.Build(cam, 720.0f / 1280.0f);
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) {
    list.Build(cam, 720.0f / 1280.0f);
    benchmark::DoNotOptimize(list.Batches().data());
  }
  guard.Finish();
  state.counters["batches"] = static_cast<double>(list.Batches().size());
  state.counters["instances"] = static_cast<double>(list.Instances().size());
}
BENCHMARK(BM_DrawList)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
