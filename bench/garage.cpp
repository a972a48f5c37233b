// Garage: the menu's display car idling on its animator, and a browse step that swaps
// the displayed car and plays the swap move, with proof that neither touches the heap
// once the garage rigs of the cars browsed have been made; and the reveal of cars
// unlocked after the garage opened (a draw's), which must find their rigs made already.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "foundation/BWPlayerPrefs.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/GaragePlayer.h"
#include "progression/GarageScene.h"
#include "progression/PlayerManager.h"
#include "progression/garage/GarageRig.h"

namespace {

struct Garage {
  Garage() {
    engine::Log::SetConsoleEnabled(false);
    engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Null);
    char pattern[] = "/tmp/zp-bench-garage-XXXXXX";
    if (const char* made = mkdtemp(pattern)) engine::Application::UseDataDirectory(made);
    engine.Time().fixedStep = true;
    engine::SceneObject& managers = engine::SceneObject::Create("Managers");
    managers.AddComponent<PlayerManager>();
    characters = &managers.AddComponent<CharacterManager>();
    engine::SceneObject& root = engine::SceneObject::Create("Garage");
    root.SetActive(false);
    garage = &root.AddComponent<GarageScene>();
    garage->rigTemplateFor = &GarageRig::TemplateFor;
    garage->garagePlayerInstance = &engine::SceneObject::Create("DisplayCar", &root).AddComponent<GaragePlayer>();
    root.SetActive(true);
    engine.StepFrames(2);
    for (CharacterObject* c : characters->Characters())
      if (c->IsUnlocked()) unlocked[count < 2 ? count++ : 1] = c;
  }
  ~Garage() { Brindlewick::BWPlayerPrefs::Shutdown(); }

  // One browse step onto the other unlocked car, with its swap move, and a frame.
  void Browse() {
    shown = 1 - shown;
    characters->SetSelectedCharacter(unlocked[shown]);
    garage->SwitchCharacter();
    garage->AnimateCharacterSwap();
    engine.Step(1.0f / 60.0f);
  }

  engine::Engine engine;
  CharacterManager* characters = nullptr;
  GarageScene* garage = nullptr;
  CharacterObject* unlocked[2] = {nullptr, nullptr};
  int count = 0;
  int shown = 0;
};

void BM_GarageIdleFrame(benchmark::State& state) {
  Garage garage;
  garage.engine.StepFrames(600);  // ten seconds of idling: every clip binding is made
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) garage.engine.Step(1.0f / 60.0f);
  guard.Finish();
}
BENCHMARK(BM_GarageIdleFrame);

void BM_GarageBrowseStep(benchmark::State& state) {
  Garage garage;
  if (garage.count < 2) {
    state.SkipWithError("the collection needs two unlocked cars");
    return;
  }
  for (int i = 0; i < 200; ++i) garage.Browse();  // both rigs made, pooled and bound
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) garage.Browse();
  guard.Finish();
}
BENCHMARK(BM_GarageBrowseStep);

// Every car is unlocked after the garage has started; each iteration shows the next car
// of the collection with the unlock move, from the very first one: no rig may be built.
void BM_GarageUnlockReveal(benchmark::State& state) {
  Garage garage;
  const std::vector<CharacterObject*>& all = garage.characters->Characters();
  for (CharacterObject* c : all)
    if (!c->IsUnlocked()) c->LevelUp();
  garage.engine.StepFrames(2);
  std::size_t next = 0;
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) {
    garage.characters->SetSelectedCharacter(all[next]);
    next = (next + 1) % all.size();
    garage.garage->SwitchCharacter();
    garage.garage->AnimateCharacterLevelUp(true);
    garage.engine.Step(1.0f / 60.0f);
  }
  guard.Finish();
}
BENCHMARK(BM_GarageUnlockReveal);

}  // namespace
