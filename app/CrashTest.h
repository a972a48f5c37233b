#pragma once
// The hidden --crash-test KIND: the game dies on purpose at a frame, so tests can check
// the crash report a player would get ("segv": a write through a null pointer, "abort",
// "throw": an exception no one catches).
#include <string>

namespace engine {
class Engine;
}

/// Arms the crash for `frame` (nothing for an empty kind).
void InstallCrashTest(engine::Engine& engine, const std::string& kind, long long frame);
