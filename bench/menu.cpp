// The main menu: one frame of the shipped Main scene's menu while reveals run one after
// another (the car strip and the puzzle strip gliding, boards shaking and glowing, the
// star burst, the details changing) and the garage car idling behind: CPU time of the
// frame with its interface draw list built as for the window, and proof that nothing
// touches the heap once it has warmed up.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/support/BenchSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/ui/UiSystem.h"
#include "foundation/BWPlayerPrefs.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "scenes/GameScenes.h"
#include "screens/framework/PanelManager.h"
#include "screens/menu/MainMenuPanel.h"
#include "services/audio/BWAudioManager.h"
#include "bench/support/TutorialDone.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
// Reveals queued up front: about 5.5 s each, far more frames than any measured run.
constexpr int QueuedReveals = 400;

void BM_MainMenuFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Null);
  char pattern[] = "/tmp/zp-bench-menu-XXXXXX";
  if (const char* made = mkdtemp(pattern)) engine::Application::UseDataDirectory(made);
  {
    engine::Engine engine;
    engine.Time().fixedStep = true;
    engine::Input::ReleaseAll();
    engine::Input::SetScreen({1080.0f, 1920.0f}, 0.0f);
    engine::Random::InitState(7);
    Brindlewick::BWPlayerPrefs::Init();
    Brindlewick::BWAudioManager::Init();
    benchsupport::MarkTutorialDone();  // the menu, not the first launch's run
    RegisterGameScenes();
    engine::Scenes::Load("Main");
    engine.StepFrames(5);
    engine::UiSystem& ui = engine.GetService<engine::UiSystem>();
    MainMenuPanel* menu = PanelManager::Instance()->GetPanel<MainMenuPanel>();
    CharacterManager& characters = *CharacterManager::Instance();

    // Every car in turn, over and over: the strips glide from one end to the other.
    const auto& list = characters.Characters();
    for (int i = 0; i < QueuedReveals; ++i) menu->ScrollToCharacter(*list[static_cast<std::size_t>(i) % list.size()]);
    auto step = [&] {
      engine.Step(Frame);
      ui.BuildFrame();  // what the window's interface pass does before it draws
    };
    // one full round of reveals, so every car's board, texts and sounds have been seen
    for (std::size_t i = 0; i < list.size() * 340; ++i) step();
    benchsupport::AllocationGuard guard(state);
    for (auto _ : state) step();
    guard.Finish();
    state.counters["revealing"] = menu->IsScrollingToCharacter() ? 1 : 0;
    state.counters["vertices"] = static_cast<double>(ui.DrawList().Vertices().size());
  }
  engine::Input::ReleaseAll();
  Brindlewick::BWPlayerPrefs::Shutdown();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
