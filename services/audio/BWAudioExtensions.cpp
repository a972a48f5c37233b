/*
 * Fades a source's volume with a routine, filed in a map from source id to routine handle. FadeTo
 * stops the earlier fade, starts the new routine and files its handle; the routine empties the
 * entry when it reaches its end. It holds a handle rather than a pointer because the source may be
 * destroyed between two frames.
 */
#include "services/audio/BWAudioExtensions.h"

#include <unordered_map>

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "foundation/RoutineHelper.h"

namespace Brindlewick {

namespace {

struct IdHash {
  std::size_t operator()(const engine::ObjectId& id) const noexcept {
    // The generation goes above the low 32 bits and the index into them: generation 2, index 5
    // gives 0x200000005. The shift needs a 64-bit size_t.
    return (static_cast<std::size_t>(id.generation) << 32) ^ id.index;
  }
};

// The running fade of each source, by the source's id (stale ids never match a new
// source, so a destroyed source's entry is harmless).
std::unordered_map<engine::ObjectId, engine::RoutineHandle, IdHash>& Fades() {
  static std::unordered_map<engine::ObjectId, engine::RoutineHandle, IdHash> fades;
  return fades;
}

engine::Routine FadeRoutine(engine::Handle<engine::AudioSource> handle, float target, float time,
                            AfterFadeAction action) {
  engine::AudioSource* source = handle.Get();
  const float start = source->Volume();
  float elapsed = 0.0f;
  // A time of 0 or less skips the loop, so there is no division by it and the target and action
  // apply at once.
  while (elapsed < time) {
    elapsed += engine::Time::UnscaledDeltaTime();
    // From 1 to 0 over 0.5 s, after 0.1 s the fraction is 0.2 and the volume 0.8. The clamp keeps
    // a long last frame from overshooting the target.
    source->SetVolume(engine::Lerp(start, target, engine::Clamp01(elapsed / time)));
    co_await engine::NextFrame{};
    source = handle.Get();
    if (!source) co_return;  // the source went away mid-fade
  }
  source->SetVolume(target);
  if (action == AfterFadeAction::Pause) source->Pause();
  if (action == AfterFadeAction::Stop) source->Stop();
  Fades()[handle.Id()] = {};
}

}  // namespace

void BWAudioExtensions::FadeTo(engine::AudioSource& source, float targetVolume, float time, AfterFadeAction action) {
  StopFade(source);
  engine::RoutineHandle handle = RoutineHelper::StartRoutine(
      FadeRoutine(engine::Handle<engine::AudioSource>(&source), targetVolume, time, action));
  // Filed after the routine has started, so a fade that ended in its first step leaves a finished
  // handle here. That is why IsFading asks whether the routine is running, not just whether an
  // entry exists.
  Fades()[source.Id()] = handle;
}

bool BWAudioExtensions::IsFading(const engine::AudioSource& source) {
  auto it = Fades().find(source.Id());
  return it != Fades().end() && engine::Routines::IsRunning(it->second);
}

void BWAudioExtensions::StopFade(const engine::AudioSource& source) {
  auto it = Fades().find(source.Id());
  if (it == Fades().end()) return;
  if (it->second) engine::Routines::Stop(it->second);
  it->second = {};
}

}  // namespace Brindlewick
