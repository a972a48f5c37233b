// zippity: the game's executable. Parses the command line, starts the engine, runs the
// frame loop headless or in a window, and writes the run report.
#include <chrono>
#include <thread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/CrashReports.h"
#include "services/accessibility/AccessibilitySettings.h"
#include "services/accessibility/KeyBindings.h"
#include "app/CrashTest.h"
#include "app/ReplaySession.h"
#include "app/RunStatistics.h"
#include "app/UnevenSteps.h"
#include "app/FrameStats.h"
#include "app/IconRender.h"
#include "app/InputScript.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Allocations.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Report.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataDirectoryLock.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlatformLifecycle.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/Resources.h"
#include "engine/render/GlStorage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "foundation/BWPlayerPrefs.h"
#include "play/autopilot/Autopilot.h"
#include "progression/GachaSimulation.h"
#include "scenes/CarPortraits.h"
#include "scenes/GameScenes.h"
#include "world/Game.h"
#include "scenes/WorldLook.h"
#include "app/RowDump.h"
#include "services/startup/CloudBuildManifest.h"
#include "services/audio/BWAudioManager.h"
#include "services/ads/BWAdManager.h"
#include "services/analytics/BWAnalytics.h"
#include "services/startup/LanguageChoice.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/LocalNotifications.h"

namespace {

// The accessibility flags, saved like the settings screen's choices.
void ApplyAccessibilityFlags(const CommandLine& options) {
  AccessibilitySettings::Init();
  auto onOff = [](const std::string& flag, ObservablePrefBool& setting) {
    if (!flag.empty()) setting.SetValue(flag == "on");
  };
  onOff(options.reducedMotion, AccessibilitySettings::ReducedMotion());
  onOff(options.colourBlind, AccessibilitySettings::ColourBlindPalette());
  onOff(options.holdToSteer, AccessibilitySettings::HoldToSteer());
  if (!options.textSize.empty())
    AccessibilitySettings::TextSize().SetValue(options.textSize == "larger" ? 2 : options.textSize == "large" ? 1 : 0);
  for (const std::string& binding : options.bindKeys) {
    const std::size_t eq = binding.find('=');
    InputAction action = InputAction::Count;
    if (!ParseInputAction(binding.substr(0, eq), action)) continue;  // checked by the parser
    const std::vector<engine::KeyCode> keys = ParseBindingKeys(binding.substr(eq + 1));
    for (std::size_t slot = 0; slot < keys.size(); ++slot)
      if (!KeyBindings::Bind(action, static_cast<int>(slot), keys[slot]))
        engine::Log::Warning("--bind-keys " + binding + ": " + engine::KeyName(keys[slot]) +
                             " would leave another action without a key; not bound");
  }
}

// The render scale a player chose (--render-scale), kept for later launches.
constexpr const char* RenderScaleKey = "Settings_RenderScale";

volatile std::sig_atomic_t g_signalled = 0;
// SIGINT and SIGTERM end the game cleanly at any stage: start-up checks the quit request
// between its loading steps and the frame loop before every frame; then the saves are
// closed as on any quit. Storing to the quit flag (a lock-free atomic) is signal-safe.
// A second signal ends the process at once, for a step that cannot stop by itself.
void OnSignal(int signal) {
  if (g_signalled) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  g_signalled = signal;
  engine::Application::Quit();
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read that waits on a stalled file returns, so loading can stop.
  for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

// True once a signal asked the game to stop; start-up skips its remaining steps.
bool Stopping() { return g_signalled != 0; }

bool WriteReport(const std::string& target, const std::string& json) {
  if (target == "-") {
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fflush(stdout);
    return true;
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << json;
  if (!out) {
    engine::Log::Error("The report could not be written to " + target);
    return false;
  }
  return true;
}

/// Is there a display to open a window on? A video driver named in SDL_VIDEODRIVER
/// (offscreen, a test's dummy) counts as the user's choice.
bool DisplayFound() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  CommandLine options;
  if (int code = ParseCommandLine(argc, argv, options); code >= 0) return code;
  if (options.simulateGacha >= 0) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);  // the summary owns standard output
    return RunGachaSimulation(options.simulateGacha, options.seed.value_or(1), std::cout, std::cerr);
  }
  if (options.simulateRuns > 0) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);  // the summary owns standard output
    return RunStatistics::Run(options, std::cout, std::cerr);
  }
  ReplaySession replay;
  if (std::string error; !replay.Load(options, error)) {
    std::fprintf(stderr, "zippity: %s\n", error.c_str());
    return 2;
  }

  // Without a display the window would fail and the game would play unseen: say so
  // instead. Row dumps and gacha simulations never open a window.
  if (!options.headless && options.dumpRows.empty() && !DisplayFound()) {
    std::fprintf(stderr, "zippity: no display found: set DISPLAY or WAYLAND_DISPLAY, use SDL_VIDEODRIVER=offscreen, "
                         "or run with --headless\n");
    return 1;
  }

  // The interface's fonts bake on workers while the window, the renderer and the sounds start.
  engine::UiFont::LoadAhead();
  InstallSignalHandlers();
  // Past a file size limit a write fails (and the preference store keeps the value
  // pending) instead of the signal ending the game.
  std::signal(SIGXFSZ, SIG_IGN);

  // The console shows warnings and errors; --verbose every line (the log file keeps them all).
  if (options.verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Info);
  if (!options.dataDir.empty() && !engine::Application::UseDataDirectory(options.dataDir)) return 1;
  // Held until the process ends: a second copy on the same directory would overwrite
  // this one's progress. Printing rows needs no saves.
  if (std::string error; options.dumpRows.empty() &&
                         !engine::DataDirectoryLock::Acquire(engine::Application::PersistentDataPath(), error)) {
    std::fprintf(stderr, "zippity: %s\n", error.c_str());
    return 1;
  }
  engine::Log::OpenFile(engine::Application::PersistentDataPath());
  std::vector<std::string> crashReports;
  if (options.dumpRows.empty()) crashReports = CrashReports::Start(engine::Application::PersistentDataPath());
  if (!options.assets.empty() && !engine::Resources::SetAssetsDirectory(options.assets)) return 2;
  if (!options.language.empty()) engine::Localization::SetLanguageCode(options.language);
  if (!options.remoteSettings.empty()) engine::RemoteSettings::SetFilePath(options.remoteSettings);
  if (!options.dumpRows.empty()) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);  // the rows own standard output
    return RowDump::Run(options.dumpRows, options.seed.value_or(1), std::cout, std::cerr);
  }

  const std::uint64_t seed =
      options.seed.value_or(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine::Random::InitState(seed);

  InputScript script;
  if (!options.inputScript.empty()) {
    std::string error;
    if (!script.Load(options.inputScript, error)) {
      std::fprintf(stderr, "zippity: %s\n", error.c_str());
      return 2;
    }
  }

  // A deterministic run gets a date of its own, so anything dated (analytics, gift
  // waits, reminders) comes out the same every time.
  if (!options.clock.empty()) {
    engine::WallClock::TimePoint start;
    std::string error;
    engine::WallClock::Parse(options.clock, start, error);  // checked by the parser
    engine::WallClock::UseSimulated(start);
  } else if (options.fixedStep) {
    engine::WallClock::UseSimulated(engine::WallClock::DefaultSimulatedStart());
  }

  auto engine = std::make_unique<engine::Engine>();
  engine->Time().fixedStep = options.fixedStep;
  // Pause and resume reach the preference store and remote settings through this.
  engine::PlatformLifecycle::Install();

  engine::Window window;
  const bool wantScreenshot = !options.screenshot.empty();
  const bool wantIcon = !options.renderIcon.empty();
  if (!options.headless || wantScreenshot || wantIcon) {
    engine::Window::Settings settings;
    std::sscanf(options.window.c_str(), "%dx%d", &settings.width, &settings.height);
    settings.fullscreen = options.fullscreen;
    // a headless picture is drawn off screen: no display, no visible window
    settings.offscreen = options.headless;
    window.SetFeedsInput(!replay.Replaying());
    if (!window.Open(settings)) {
      engine::Log::Warning("No window could be opened; running headless instead (--headless hides this line)");
    }
  }
  // The renderer only reads the scene: game logic runs the same with or without it.
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::UiRenderer> uiRenderer;
  if (window.IsOpen()) {
    std::string error;
    renderer = engine::CreateGlRenderer(error);
    if (!renderer) engine::Log::Error("Nothing can be drawn: " + error);
  }
  if ((wantScreenshot || wantIcon) && !renderer) {
    std::fprintf(stderr, "zippity: %s needs OpenGL 3.3 (try SDL_VIDEODRIVER=offscreen); see the log\n",
                 wantIcon ? "--render-icon" : "--screenshot");
    return 1;
  }
  if (renderer) {
    engine->AddSystem(engine::FramePhase::Render, 0, [&] { renderer->RenderFrame(window.DrawableSize()); });
    // The interface draws over the 3-D view; the debug overlay over both.
    std::string uiError;
    uiRenderer = engine::UiRenderer::CreateGl(uiError);
    if (uiRenderer)
      engine->GetService<engine::UiSystem>().SetRenderer(uiRenderer.get(), [&] { return window.DrawableSize(); });
    else engine::Log::Error("The interface cannot be drawn: " + uiError);
    if (options.debug) engine::DebugOverlay::Install(window.NativeWindow(), window.NativeContext());
    // Only a run that draws dresses its world: headless runs build the same objects as ever.
    WorldLook::Install();
    CarPortraits::Install();
  }
  std::vector<std::uint8_t> picture;
  bool screenshotWritten = false;
  int exitCode = 0;
  bool windowClosed = false;
  if (window.IsOpen()) {
    engine->AddSystem(engine::FramePhase::Input, -100, [&] {
      if (!window.PumpEvents()) windowClosed = true;
    });
  }

  if (!options.inputScript.empty()) {
    engine->AddSystem(engine::FramePhase::Input, -50, [&] {
      if (!script.Feed(engine::Time::FrameCount())) engine::Application::Quit();
    });
  }
  if (options.autopilot) Autopilot::Install(*engine);
  IconRender icon;
  if (wantIcon) icon.Install(*engine, options.renderIcon, options.iconSize);

  // Each loading step runs only while no signal has asked the game to stop.
  if (!Stopping()) Brindlewick::BWPlayerPrefs::Init();
  if (options.holdStartUp) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!Stopping() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // --language for this launch, else the player's saved choice, else the system's.
  LanguageChoice::ApplyAtLaunch(options.language);
  if (options.renderScale) Brindlewick::BWPlayerPrefs::SetFloat(RenderScaleKey, *options.renderScale);
  if (!Stopping()) ApplyAccessibilityFlags(options);
  if (!Stopping()) CrashReports::AnnounceOnMenu(crashReports);
  if (renderer) {
    const float saved = Brindlewick::BWPlayerPrefs::GetFloat(RenderScaleKey, 1.0f);
    if (engine::ClampRenderScale(saved) != saved)
      engine::Log::Warning("The saved render scale " + std::to_string(saved) + " is outside 0.25..1; drawing at " +
                           std::to_string(engine::ClampRenderScale(saved)));
    renderer->SetRenderScale(saved);
  }
  // Headless runs stay silent; otherwise sound goes to the device (or SDL's dummy driver).
  engine::AudioSystem::SetPreferredBackend(options.headless ? engine::AudioBackendKind::Null
                                                            : engine::AudioBackendKind::SdlMixer);
  if (!Stopping()) Brindlewick::BWAudioManager::Init();
  // The profile's digest is taken before analytics writes its session bookkeeping, which
  // differs between launches and says nothing about the game a recording played.
  if (std::string error; !replay.Begin(options, seed, *engine, window.IsOpen() && !options.headless, error)) {
    std::fprintf(stderr, "zippity: %s\n", error.c_str());
    return 1;
  }
  if (!Stopping()) Brindlewick::BWAnalytics::Init();
  if (!Stopping()) Brindlewick::BWAdManager::Init();
  // Without a window the testers' buttons still answer scripted clicks.
  if (options.debug && !engine::DebugOverlay::IsInstalled()) engine::DebugOverlay::InstallHeadless();
  // Headless runs record their reminders (in the report) instead of showing them.
  engine::LocalNotifications::SetHeadless(options.headless);
  if (window.IsOpen()) {
    engine::LocalNotifications& notifications = engine::LocalNotifications::Instance();
    notifications.SetBadgeChanged([&window](int badge) {
      window.SetTitle(badge > 0 ? "Zippity (" + std::to_string(badge) + ")" : std::string("Zippity"));
    });
    notifications.SetActivatedHandler([&window] { window.Raise(); });
  }
  engine::AnalyticsService::Instance().SetDebug(options.debug);
  Game::RequestDebugMode(options.debug);
  RunStatistics::PrepareRun(options, *engine);
  InstallCrashTest(*engine, options.crashTest, options.crashFrame);
  if (!Stopping()) {
    RegisterGameScenes();
    // The icon is a picture of the garage's car: it needs the Main scene, not the terms gate.
    engine::Scenes::Load(wantIcon ? std::string("Main") : FirstSceneName());
  }
  if (!Stopping()) CloudBuildManifest::Load();  // read once the first scene is up, as on a device
  if (Stopping()) engine::Log::Warning("Stopped by signal " + std::to_string(g_signalled) + " during start-up");

  static FrameStats stats;  // large histograms; kept off the stack
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  UnevenSteps unevenSteps(options.testSteps);
  const std::uint64_t allocationsAtStart = engine::Allocations::Count();
  (void)allocationsAtStart;
  while (!g_signalled && !windowClosed && !engine::Application::QuitRequested()) {
    const auto begin = Clock::now();
    const float measured = unevenSteps.On() ? unevenSteps.Next() : std::chrono::duration<float>(begin - last).count();
    last = begin;
    const float realDelta = replay.StepFor(engine->Time().frameCount + 1, measured);
    const std::uint64_t allocationsBefore = engine::Allocations::CountOnThisThread();
    const std::uint64_t storageBefore = engine::GlStorage::Count();
    engine->Step(realDelta);
    const auto end = Clock::now();
    const std::uint64_t allocations = engine::Allocations::CountOnThisThread() - allocationsBefore;
    const engine::TimeState& t = engine->Time();
    const double cpuSeconds = std::chrono::duration<double>(end - begin).count();
    stats.Record(t.frameCount, t.unscaledDeltaTime, cpuSeconds, allocations);
    if (renderer) {
      const int drawCalls = renderer->Stats().drawCalls + (uiRenderer ? uiRenderer->DrawCalls() : 0);
      stats.RecordDrawing(t.frameCount, drawCalls, engine::GlStorage::Count() - storageBefore);
      engine::DebugOverlay::Graph().Record(static_cast<float>(cpuSeconds * 1000.0), drawCalls,
                                           static_cast<int>(allocations));
    }
    if (wantScreenshot && t.frameCount == options.screenshotFrame) {
      int w = 0, h = 0;
      std::string error;
      if (!renderer->ReadPixels(w, h, picture) ||
          !engine::Screenshot::WritePng(options.screenshot, w, h, picture, error)) {
        std::fprintf(stderr, "zippity: %s\n", error.empty() ? "the frame could not be read back" : error.c_str());
        exitCode = 1;
        break;  // still saves and shuts down cleanly below
      }
      screenshotWritten = true;
      const engine::RenderStats& drawn = renderer->Stats();
      engine::Log::Info("Screenshot of frame " + std::to_string(t.frameCount) + " written to " + options.screenshot +
                        " (" + std::to_string(drawn.instances) + " pieces in " + std::to_string(drawn.drawCalls) +
                        " draw calls, " + std::to_string(drawn.culled) + " culled)");
      if (options.frames < 0 && options.seconds < 0) break;
    }
    if (window.IsOpen()) {
      window.Present();
      if (t.frameCount == 1)  // start-up as a player waits for it
        engine::Log::Info("First frame presented " +
                          std::to_string(std::chrono::duration<double, std::milli>(Clock::now() - started).count()) +
                          " ms after start");
    }
    if (options.frames >= 0 && t.frameCount >= options.frames) break;
    if (options.seconds >= 0 && t.unscaledTime >= options.seconds - 1e-9) break;
    if (replay.Finished(t.frameCount)) break;
  }
  if (!replay.End()) exitCode = 1;

  if (wantScreenshot && !screenshotWritten && exitCode == 0) {
    std::fprintf(stderr,
                 "zippity: the run stopped at frame %lld, before --screenshot-frame %lld: no picture written\n",
                 static_cast<long long>(engine->Time().frameCount), options.screenshotFrame);
    exitCode = 1;
  }
  if (wantIcon && !icon.Written() && exitCode == 0) {
    std::fprintf(stderr, "zippity: no icon was written to %s; see the log\n", options.renderIcon.c_str());
    exitCode = 1;
  }
  if (!options.report.empty()) {
    stats.WriteReport(options.timings);
    engine::Report::SetText("version", engine::Application::Version());
    if (!WriteReport(options.report, engine::Report::ToJson())) return 1;
  }
  engine::DebugOverlay::Shutdown();
  Brindlewick::BWAdManager::Shutdown();
  engine.reset();
  engine::AnalyticsService::Shutdown();  // the last events reach the disk
  engine::LocalNotifications::Shutdown();
  uiRenderer.reset();
  renderer.reset();  // while its GL context still exists
  // Quit: the preference store's log is folded into the database and emptied.
  Brindlewick::BWPlayerPrefs::Shutdown();
  window.Close();
  engine::Log::Flush();
  return exitCode;
}
