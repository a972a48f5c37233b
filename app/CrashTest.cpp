/*
 * Adds an Update system that does nothing until the chosen frame and then ends the process in the
 * chosen way.
 */
#include "app/CrashTest.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

[[gnu::noinline]] void WriteThroughNull() {
  volatile int* volatile nowhere = nullptr;  // volatile twice: the store must really happen
  *nowhere = 1;
}

}  // namespace

void InstallCrashTest(engine::Engine& engine, const std::string& kind, long long frame) {
  if (kind.empty()) return;
  engine.AddSystem(engine::FramePhase::Update, 0, [kind, frame] {
    // Compares for equality, so a frame already past when this is armed never crashes.
    if (engine::Time::FrameCount() != frame) return;
    engine::Log::Warning("Crashing on purpose (--crash-test " + kind + ")");
    if (kind == "segv") WriteThroughNull();
    if (kind == "abort") std::abort();
    throw std::runtime_error("a crash test at frame " + std::to_string(frame));
  });
}
