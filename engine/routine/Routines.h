#pragma once
// Routines: starting and stopping routines, and the scheduler that resumes them.
//
// A routine belongs to its owner component. It ends (its coroutine frame is destroyed,
// so its locals' destructors run) when it returns, when it is stopped, when the owner is
// disabled or deactivated, or when the owner is destroyed. Starting one on a component
// that is not active and enabled ends it at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

/// Identifies one started routine; stays valid (and reports not running) after it ends.
struct RoutineHandle {
  std::uint64_t id = 0;
  bool operator==(const RoutineHandle&) const = default;
  explicit operator bool() const { return id != 0; }
};

class Routines {
 public:
  /// Runs `routine`'s first step now and resumes the rest on later frames; returns an
  /// empty handle when it ended within that step or the owner is inactive.
  static RoutineHandle Start(Component& owner, Routine routine);
  /// Ends the routine now (no effect when it already ended).
  static void Stop(RoutineHandle handle);
  /// Ends every routine that `owner` runs.
  static void StopAll(Component& owner);
  /// Has the routine been started and not ended yet.
  static bool IsRunning(RoutineHandle handle);
};

/// The engine service that holds the running routines and resumes them each frame.
class RoutineScheduler : public Service {
 public:
  RoutineScheduler();
  ~RoutineScheduler() override;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  /// Number of routines currently held (running or waiting).
  std::size_t Count() const;

 private:
  struct Entry {
    std::uint64_t id = 0;
    Handle<Component> owner;
    std::uint32_t disableCount = 0;
    Routine::Handle top;
    bool running = false;  // inside one of its steps right now
    bool ended = false;    // stopped or finished; the frame is destroyed when it suspends
  };

  void Tick(bool endOfFrame);
  void Resume(Entry& entry);
  bool OwnerLost(const Entry& entry) const;
  void End(Entry& entry);
  Entry* Find(std::uint64_t id);
  const Entry* Find(std::uint64_t id) const;

  // Entries live behind pointers so that a step may start or stop routines while its
  // own entry is in use.
  static constexpr std::size_t SpareEntries = 32;
  std::vector<std::unique_ptr<Entry>> entries_;  // start order
  std::vector<std::unique_ptr<Entry>> pending_;  // started during a walk; join after it
  std::vector<std::unique_ptr<Entry>> spare_;    // ended entries, reused by Start
  std::uint64_t nextId_ = 1;
  int walking_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
