#pragma once
// Routines: work that runs over several frames, written as C++20 coroutines.
//
//   engine::Routine Blink(Light& light) {
//     for (int i = 0; i < 3; ++i) {
//       light.SetOn(!light.On());
//       co_await engine::WaitSeconds{0.5f};
//     }
//   }
//   engine::Routines::Start(*this, Blink(light));
//
// A routine belongs to the component it was started on (see Routines.h for when it
// ends). Its steps run on the main thread: the first inside Routines::Start, later ones
// from the Routines phase of the frame (or its EndOfFrame phase after EndOfFrame{}).
//
// Steps a routine can wait for:
//   co_await NextFrame{};            the next frame's Routines phase
//   co_await EndOfFrame{};           this frame's EndOfFrame phase
//   co_await WaitSeconds{t};         t seconds of game time (follows the time scale)
//   co_await WaitRealSeconds{t};     t seconds of real time; t <= 0 does not wait
//   co_await WaitUntil{pred};        until pred() is true (checked now, then per frame)
//   co_await WaitWhile{pred};        while pred() is true (likewise)
//   co_await OtherRoutine(...);      runs a nested routine; resumes when it ends
// Waiting allocates nothing: every wait lives in the coroutine's own frame.
//
// A lambda that is itself a routine must not capture anything: the lambda object is
// usually gone by the time the routine resumes. Pass what it needs as parameters.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace engine {

namespace routine_detail {

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Predicate };

/// The shared state of one started routine and all its nested steps.
struct RoutineState {
  WaitKind kind = WaitKind::None;
  long long frame = 0;             // frame in which the wait began
  double remaining = 0.0;          // seconds left for the timed waits
  bool (*check)(void*) = nullptr;  // predicate waits: true when done
  void* context = nullptr;
  std::coroutine_handle<> current;  // innermost suspended coroutine
  bool done = false;
  bool failed = false;
};

/// Records a wait on the running routine. Defined in Routine.cpp.
void BeginWait(RoutineState& state, WaitKind kind, double seconds = 0.0);

}  // namespace routine_detail

class Routine {
 public:
  struct promise_type {
    routine_detail::RoutineState ownState;
    routine_detail::RoutineState* state = &ownState;  // a nested step shares its caller's
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        promise_type& p = h.promise();
        if (p.continuation && !p.state->failed) {
          p.state->current = p.continuation;
          return p.continuation;
        }
        p.state->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    /// Coroutine frames come from a recycling pool: a routine started every crash, fade
    /// or track change allocates only until the pool has frames of its size.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
    /// An error escaping a routine is logged and ends the whole routine.
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  /// Fills the frame pool ahead with a few frames of each common size (once per process).
  static void ReserveFrames();

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  /// Does this object hold a coroutine (not yet handed to the scheduler).
  bool Valid() const { return static_cast<bool>(handle_); }
  /// Gives up ownership of the coroutine (the scheduler takes it over).
  Handle Release() { return std::exchange(handle_, {}); }

  // ---- awaiting a nested routine ----
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
    promise_type& child = handle_.promise();
    child.state = caller.promise().state;
    child.continuation = caller;
    child.state->current = handle_;
    return handle_;  // run the nested routine's first step at once
  }
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace routine_detail {
/// Base of the simple waits: records `kind` on the routine that awaits it.
template <WaitKind Kind>
struct SimpleWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    h.promise().state->current = h;
    BeginWait(*h.promise().state, Kind);
  }
  void await_resume() const noexcept {}
};
}  // namespace routine_detail

/// Resumes in the next frame's Routines phase.
struct NextFrame : routine_detail::SimpleWait<routine_detail::WaitKind::NextFrame> {};
/// Resumes in the EndOfFrame phase of the current frame.
struct EndOfFrame : routine_detail::SimpleWait<routine_detail::WaitKind::EndOfFrame> {};

/// Resumes once `seconds` of game time have passed (checked from the next frame on).
struct WaitSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    h.promise().state->current = h;
    routine_detail::BeginWait(*h.promise().state, routine_detail::WaitKind::GameSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of real time have passed, whatever the time scale; a
/// duration of 0 or less does not wait at all.
struct WaitRealSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return seconds <= 0.0f; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    h.promise().state->current = h;
    routine_detail::BeginWait(*h.promise().state, routine_detail::WaitKind::RealSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

namespace routine_detail {
template <class F, bool Until>
struct PredicateWait {
  F predicate;
  bool Done() { return static_cast<bool>(predicate()) == Until; }
  bool await_ready() { return Done(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    RoutineState& state = *h.promise().state;
    state.current = h;
    BeginWait(state, WaitKind::Predicate);
    state.check = [](void* self) { return static_cast<PredicateWait*>(self)->Done(); };
    state.context = this;  // lives in the awaiting coroutine's frame while it waits
  }
  void await_resume() const noexcept {}
};
}  // namespace routine_detail

/// Resumes once `predicate()` is true (a predicate that is already true does not wait).
template <class F>
struct WaitUntil : routine_detail::PredicateWait<F, true> {};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

/// Resumes once `predicate()` is false (a predicate that is already false does not wait).
template <class F>
struct WaitWhile : routine_detail::PredicateWait<F, false> {};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

}  // namespace engine
