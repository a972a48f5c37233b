#pragma once
// Callback and Handler: multicast events held as plain values inside the object that
// raises them (Handler<> has no arguments, Handler<Point> one, Handler<int, bool> two).
//
// A listener is identified by its target and its operation, so a subscriber can
// unsubscribe by building the same callback again:
//   game.OnGameStart.AddListener(this, &Hud::OnGameStart);
//   game.OnGameStart.RemoveListener(this, &Hud::OnGameStart);
// Free functions are identified by their address; lambdas by a token the subscriber
// chooses (usually `this`, or the address of a member when one object needs several).
//
// Invoking calls the listeners that were subscribed when the invocation began; changes
// made by a listener take effect from the next invocation. Invoking allocates nothing.
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

template <class... Args>
class Callback {
 public:
  /// An empty callback (calls nothing, equal only to other empty callbacks).
  Callback() = default;

  /// Calls `op` on `target`; equal to every callback built from the same pair. `op` may
  /// belong to a base class of the target's type.
  template <class T, class U>
    requires std::is_base_of_v<U, T>
  Callback(T* target, void (U::*op)(Args...)) : Callback(static_cast<U*>(target), op, 0) {}
  /// Calls the const member `op` on `target`.
  template <class T, class U>
    requires std::is_base_of_v<U, T>
  Callback(const T* target, void (U::*op)(Args...) const) : Callback(static_cast<const U*>(target), op, 0) {}
  /// Calls the free function `fn`; equal to every callback of the same function.
  Callback(void (*fn)(Args...)) : fn_(fn) { SetKey(nullptr, fn); }
  /// Calls `fn`, identified by `token` alone: two callbacks with one token are equal.
  template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_member_pointer_v<std::decay_t<F>> &&
             !std::is_pointer_v<std::decay_t<F>>)
  Callback(const void* token, F&& fn) : fn_(std::forward<F>(fn)) {
    key_.target = token;
  }

  /// Runs the callback (nothing for an empty one).
  void operator()(Args... args) const {
    if (fn_) fn_(args...);
  }
  /// Does it call anything.
  explicit operator bool() const { return static_cast<bool>(fn_); }
  /// Same target and same operation.
  bool operator==(const Callback& other) const {
    return key_.target == other.key_.target && key_.opType == other.key_.opType && key_.op == other.key_.op;
  }

 private:
  template <class U, class Op>
  Callback(U* target, Op op, int) : fn_([target, op](Args... args) { (target->*op)(args...); }) {
    SetKey(target, op);
  }

  struct Key {
    const void* target = nullptr;
    const std::type_info* opType = nullptr;
    std::array<unsigned char, 16> op{};
  };

  template <class Op>
  void SetKey(const void* target, Op op) {
    static_assert(sizeof(Op) <= sizeof(Key::op), "operation pointer too large for the listener key");
    key_.target = target;
    key_.opType = &typeid(Op);
    std::memcpy(key_.op.data(), &op, sizeof(Op));
  }

  Key key_;
  std::function<void(Args...)> fn_;
};

template <class... Args>
class Handler {
 public:
  using Listener = Callback<Args...>;

  /// Appends a listener; adding an equal one twice makes it run twice.
  void AddListener(Listener listener) {
    auto next = listeners_ ? std::make_shared<std::vector<Listener>>(*listeners_)
                           : std::make_shared<std::vector<Listener>>();
    next->push_back(std::move(listener));
    listeners_ = std::move(next);
  }
  /// Appends `op` bound to `target`.
  template <class T, class U>
  void AddListener(T* target, void (U::*op)(Args...)) {
    AddListener(Listener(target, op));
  }
  template <class T, class U>
  void AddListener(const T* target, void (U::*op)(Args...) const) {
    AddListener(Listener(target, op));
  }
  /// Appends a token-identified function (see Callback).
  template <class F>
  void AddListener(const void* token, F&& fn) {
    AddListener(Listener(token, std::forward<F>(fn)));
  }

  /// Removes the most recently added listener equal to `listener`; no effect when none.
  void RemoveListener(const Listener& listener) {
    if (!listeners_) return;
    for (std::size_t i = listeners_->size(); i-- > 0;) {
      if ((*listeners_)[i] == listener) {
        if (listeners_->size() == 1) {
          listeners_.reset();
          return;
        }
        auto next = std::make_shared<std::vector<Listener>>(*listeners_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        listeners_ = std::move(next);
        return;
      }
    }
  }
  /// Removes `op` bound to `target` (most recent subscription).
  template <class T, class U>
  void RemoveListener(T* target, void (U::*op)(Args...)) {
    RemoveListener(Listener(target, op));
  }
  template <class T, class U>
  void RemoveListener(const T* target, void (U::*op)(Args...) const) {
    RemoveListener(Listener(target, op));
  }
  /// Removes the most recent listener subscribed with `token`.
  void RemoveListener(const void* token) { RemoveListener(Listener(token, [](Args...) {})); }

  /// Calls every listener subscribed now, in subscription order.
  void Invoke(Args... args) const {
    if (!listeners_) return;
    // Hold this list alive: a listener may subscribe or unsubscribe (which swaps in a
    // new list) without disturbing the walk.
    std::shared_ptr<const std::vector<Listener>> current = listeners_;
    for (const Listener& listener : *current) listener(args...);
  }

  /// Is anybody listening.
  bool HasListeners() const { return listeners_ != nullptr; }
  /// Number of subscriptions (duplicates counted).
  std::size_t ListenerCount() const { return listeners_ ? listeners_->size() : 0; }
  /// Removes every listener.
  void Clear() { listeners_.reset(); }

 private:
  // Copy on write: the list is never changed in place, so an invocation in progress
  // keeps walking the list it began with.
  std::shared_ptr<const std::vector<Listener>> listeners_;
};

/// The observer callback of an Observable: no arguments, the observer reads the value.
using ValueChangedEvent = Callback<>;
