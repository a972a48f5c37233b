#include "engine/routine/Routines.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

using routine_detail::RoutineState;
using routine_detail::WaitKind;

namespace {
// Timed waits finish when what is left is below this (float frame times add up with
// a little rounding: sixty 1/60 s steps must make one second).
constexpr double TimeEpsilon = 1e-6;

RoutineState& StateOf(Routine::Handle top) { return top.promise().ownState; }
}  // namespace

// ---- static front ----

RoutineHandle Routines::Start(Component& owner, Routine routine) {
  return Engine::Current().GetService<RoutineScheduler>().Start(owner, std::move(routine));
}
void Routines::Stop(RoutineHandle handle) {
  if (!handle || !Engine::Exists()) return;
  Engine::Current().GetService<RoutineScheduler>().Stop(handle);
}
void Routines::StopAll(Component& owner) { Engine::Current().GetService<RoutineScheduler>().StopAll(owner); }
bool Routines::IsRunning(RoutineHandle handle) {
  if (!handle || !Engine::Exists()) return false;
  return Engine::Current().GetService<RoutineScheduler>().IsRunning(handle);
}

// ---- scheduler ----

RoutineScheduler::RoutineScheduler() {
  Engine& engine = Engine::Current();
  // The systems die with the engine, after this service; they are never run then.
  engine.AddSystem(FramePhase::Routines, 0, [this] { Tick(false); });
  engine.AddSystem(FramePhase::EndOfFrame, 0, [this] { Tick(true); });
  // A scene switch starts a burst of routines (fades, panels' shows) from within a step.
  entries_.reserve(128);
  pending_.reserve(64);
  // Entries for as many routines at once as a busy moment runs, made before play.
  spare_.reserve(SpareEntries);
  while (spare_.size() < SpareEntries) spare_.push_back(std::make_unique<Entry>());
  Routine::ReserveFrames();
}

RoutineScheduler::~RoutineScheduler() {
  for (auto* list : {&entries_, &pending_})
    for (auto& entry : *list)
      if (entry->top) {
        Routine::Handle top = entry->top;
        entry->top = {};
        top.destroy();
      }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return {};
  Routine::Handle top = routine.Release();
  if (!owner.IsActiveAndEnabled()) {
    Log::Warning("Routine not started: component on '" + owner.GetSceneObject().Name() + "' is inactive");
    top.destroy();
    return {};
  }
  std::unique_ptr<Entry> entry;
  if (!spare_.empty()) {
    entry = std::move(spare_.back());
    spare_.pop_back();
    *entry = Entry{};
  } else {
    entry = std::make_unique<Entry>();
  }
  entry->id = nextId_++;
  entry->owner = Handle<Component>(&owner);
  entry->disableCount = owner.DisableCount();
  entry->top = top;
  StateOf(top).current = top;
  Entry& ref = *entry;
  (walking_ > 0 ? pending_ : entries_).push_back(std::move(entry));

  // The first step runs now, up to its first wait.
  Resume(ref);
  if (ref.ended) return {};
  return RoutineHandle{ref.id};
}

void RoutineScheduler::Resume(Entry& entry) {
  RoutineState& state = StateOf(entry.top);
  state.kind = WaitKind::None;
  entry.running = true;
  state.current.resume();
  entry.running = false;
  if (state.done || state.failed || entry.ended) {
    entry.ended = false;  // let End destroy the frame now that the step is over
    End(entry);
  }
}

void RoutineScheduler::End(Entry& entry) {
  if (entry.ended) return;
  entry.ended = true;
  needsCompact_ = true;
  if (entry.running) return;  // Resume destroys the frame when the step returns
  Routine::Handle top = entry.top;
  entry.top = {};
  if (top) top.destroy();  // runs the locals' destructors, nested routines included
}

bool RoutineScheduler::OwnerLost(const Entry& entry) const {
  Component* owner = entry.owner.Get();
  return !owner || owner->IsDestroyPending() || owner->DisableCount() != entry.disableCount;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (Entry* entry = Find(handle.id)) End(*entry);
}

void RoutineScheduler::StopAll(Component& owner) {
  const ObjectId id = owner.Id();
  for (auto* list : {&entries_, &pending_})
    for (std::size_t i = 0; i < list->size(); ++i)
      if ((*list)[i]->owner.Id() == id) End(*(*list)[i]);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Entry* entry = Find(handle.id);
  return entry && !entry->ended && !OwnerLost(*entry);
}

std::size_t RoutineScheduler::Count() const {
  std::size_t n = 0;
  for (auto* list : {&entries_, &pending_})
    for (const auto& entry : *list) n += entry->ended ? 0 : 1;
  return n;
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) {
  return const_cast<Entry*>(static_cast<const RoutineScheduler*>(this)->Find(id));
}

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
  if (id == 0) return nullptr;
  for (auto* list : {&entries_, &pending_})
    for (const auto& entry : *list)
      if (entry->id == id) return entry.get();
  return nullptr;
}

void RoutineScheduler::Tick(bool endOfFrame) {
  const TimeState& time = Engine::Current().Time();
  ++walking_;
  // Indexing, not iterators: nothing is added to entries_ during the walk, but a step
  // may end other entries.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (entry.ended) continue;
    if (OwnerLost(entry)) {
      End(entry);
      continue;
    }
    RoutineState& state = StateOf(entry.top);
    const bool laterFrame = !endOfFrame && time.frameCount > state.frame;
    bool ready = false;
    switch (state.kind) {
      case WaitKind::EndOfFrame: ready = endOfFrame; break;
      case WaitKind::NextFrame: ready = laterFrame; break;
      case WaitKind::GameSeconds:
        if (laterFrame) {
          state.remaining -= time.deltaTime;
          ready = state.remaining <= TimeEpsilon;
        }
        break;
      case WaitKind::RealSeconds:
        if (laterFrame) {
          state.remaining -= time.unscaledDeltaTime;
          ready = state.remaining <= TimeEpsilon;
        }
        break;
      case WaitKind::Predicate: ready = laterFrame && state.check(state.context); break;
      case WaitKind::None: break;
    }
    if (ready) Resume(entry);
  }
  --walking_;
  if (walking_ == 0) {
    for (auto& entry : pending_) entries_.push_back(std::move(entry));
    pending_.clear();
    if (needsCompact_) {
      // Ended entries are kept for reuse, so starting routines stops allocating once
      // the scheduler has seen its busiest moment.
      for (auto& e : entries_)
        if (e->ended) spare_.push_back(std::move(e));
      std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e; });
      needsCompact_ = false;
    }
  }
}

}  // namespace engine
