/*
 * Draws a debug window that lists the ad networks and can fetch or show an ad on each of them.
 * Open registers Draw with the debug overlay and Close removes it; the drawer id kept in the one
 * shared Suite also tells whether the window is open. Draw reads the manager's network list afresh
 * on each run. Fetching goes straight to the network, while showing goes through the manager,
 * whose callbacks write the result text that the window prints last.
 */
#include "services/ads/AdTestSuite.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/ui/DebugOverlay.h"
#include "foundation/BWLog.h"
#include "services/ads/BWAdManager.h"

namespace {

// The window in a portrait layout 960 units high, scaled with the game area.
constexpr float ReferenceHeight = 960.0f;
// In reference units: on a screen 1920 high the scale is 2, so the window sits at (80, 900) and
// measures 920 by 340.
constexpr float WindowX = 40.0f, WindowY = 450.0f, WindowWidth = 460.0f, WindowHeight = 170.0f;
constexpr float LineHeight = 20.0f;
constexpr const char* Placement = "TestSuite";

struct Suite {
  // Zero means closed; otherwise the id that RemoveDrawer needs.
  int drawer = 0;
  std::size_t first = 0;  // the network the window was opened for, listed first
  std::string lastResult;
};

Suite& S() {
  static Suite s;
  return s;
}

void ShowFrom(std::size_t index) {
  // Set before the call, because a refusal runs the failure callback before ShowAdFrom returns and
  // its text must be the one that stays.
  S().lastResult = "showing...";
  Brindlewick::BWAdManager::ShowAdFrom(
      index, Placement, [] { S().lastResult = "completed: the reward would be given"; },
      [](std::string_view message) { S().lastResult = "failed: " + std::string(message); },
      [] { S().lastResult = "aborted: closed early, no reward"; });
}

void Draw(engine::DebugDraw& draw) {
  using Brindlewick::BWAdManager;
  Suite& s = S();
  if (BWAdManager::IsShowingAd()) return;  // the ad covers the game; the window waits
  const float k = engine::Input::ScreenSize().y / ReferenceHeight;
  if (!draw.BeginWindow("Ad Test Suite", engine::Vector2(WindowX, WindowY) * k,
                        engine::Vector2(WindowWidth, WindowHeight) * k, LineHeight * k)) {
    // A false BeginWindow is taken as closing the window; EndWindow still pairs with it.
    draw.EndWindow();
    AdTestSuite::Close();
    return;
  }
  const auto& modules = BWAdManager::Modules();
  draw.WindowText(std::string("Service ") + (BWAdManager::Enabled() ? "enabled" : "disabled") + ", " +
                  std::to_string(modules.size()) + (modules.size() == 1 ? " network" : " networks"));
  // the chosen network first, then the others in their order
  for (std::size_t n = 0; n < modules.size(); ++n) {
    // Wraps round the list: with 3 networks and first = 2 the order is 2, 0, 1.
    const std::size_t i = (s.first + n) % modules.size();
    engine::AdNetwork& network = *modules[i];
    draw.Separator();
    const bool ready = network.IsAdReady();
    draw.WindowText(std::to_string(i) + ". " + network.Name() + ": " + network.Status(),
                    ready ? engine::Color(0.5f, 0.9f, 0.6f) : engine::Color(1.0f, 0.85f, 0.5f));
    // The index keeps the labels of different networks distinct.
    if (draw.WindowButton("Fetch##" + std::to_string(i))) network.Fetch();
    draw.SameLine();
    if (draw.WindowButton("Show ad##" + std::to_string(i))) ShowFrom(i);
  }
  draw.Separator();
  draw.WindowText("Last ad: " + (s.lastResult.empty() ? std::string("none yet") : s.lastResult));
  draw.EndWindow();
}

}  // namespace

bool AdTestSuite::Open(std::size_t providerIndex) {
  Suite& s = S();
  if (!engine::DebugOverlay::IsInstalled()) {
    Brindlewick::BWLog::LogWarning("The ad test suite draws in the debug overlay, which is off (start with --debug)");
    return false;
  }
  if (providerIndex >= Brindlewick::BWAdManager::Modules().size()) {
    Brindlewick::BWLog::LogWarning("There is no ad network " + std::to_string(providerIndex) + " to test");
    return false;
  }
  s.first = providerIndex;
  // Opening an open window only changes which network comes first; no second drawer is added.
  if (s.drawer == 0) s.drawer = engine::DebugOverlay::AddDrawer(Draw);
  return true;
}

void AdTestSuite::Close() {
  Suite& s = S();
  if (s.drawer != 0) engine::DebugOverlay::RemoveDrawer(s.drawer);
  s.drawer = 0;
}

bool AdTestSuite::IsOpen() { return S().drawer != 0; }

const std::string& AdTestSuite::LastResult() { return S().lastResult; }
