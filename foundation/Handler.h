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
#include <cstdint>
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
  /// belong to a base class of the target's type. Never allocates.
  template <class T, class U>
  requires std::is_base_of_v<U, T> Callback(T* target, void (U::*op)(Args...)) {
    SetKey(static_cast<U*>(target), op);
    thunk_ = &CallMember<U, void (U::*)(Args...)>;
  }
  /// Calls the const member `op` on `target`.
  template <class T, class U>
  requires std::is_base_of_v<U, T> Callback(const T* target, void (U::*op)(Args...) const) {
    SetKey(static_cast<const U*>(target), op);
    thunk_ = &CallMember<const U, void (U::*)(Args...) const>;
  }
  /// Calls the free function `fn`; equal to every callback of the same function.
  Callback(void (*fn)(Args...)) {
    if (!fn) return;
    SetKey(nullptr, fn);
    thunk_ = &CallFree;
  }
  /// Calls `fn`, identified by `token` alone: two callbacks with one token are equal.
  template <class F>
  requires(std::is_invocable_v<F&, Args...> && !std::is_member_pointer_v<std::decay_t<F>> &&
           !std::is_pointer_v<std::decay_t<F>>) Callback(const void* token, F&& fn)
      : fn_(std::forward<F>(fn)) {
    key_.target = token;
    if (fn_) thunk_ = &CallFunction;
  }

  /// Runs the callback (nothing for an empty one).
  void operator()(Args... args) const {
    if (thunk_) thunk_(*this, args...);
  }
  /// Does it call anything.
  explicit operator bool() const { return thunk_ != nullptr; }
  /// Same target and same operation.
  bool operator==(const Callback& other) const {
    return key_.target == other.key_.target && key_.opType == other.key_.opType && key_.op == other.key_.op;
  }

 private:
  struct Key {
    const void* target = nullptr;
    const std::type_info* opType = nullptr;
    std::array<unsigned char, 16> op{};
  };
  using Thunk = void (*)(const Callback&, Args...);

  // Member and free-function callbacks call through the key itself, so building,
  // copying and storing them never touches the heap.
  template <class U, class Op>
  static void CallMember(const Callback& self, Args... args) {
    Op op;
    std::memcpy(&op, self.key_.op.data(), sizeof(Op));
    U* target = static_cast<U*>(const_cast<void*>(self.key_.target));
    (target->*op)(args...);
  }
  static void CallFree(const Callback& self, Args... args) {
    void (*fn)(Args...);
    std::memcpy(&fn, self.key_.op.data(), sizeof(fn));
    fn(args...);
  }
  static void CallFunction(const Callback& self, Args... args) { self.fn_(args...); }

  template <class Op>
  void SetKey(const void* target, Op op) {
    static_assert(sizeof(Op) <= sizeof(Key::op), "operation pointer too large for the listener key");
    key_.target = target;
    key_.opType = &typeid(Op);
    std::memcpy(key_.op.data(), &op, sizeof(Op));
  }

  Key key_;
  Thunk thunk_ = nullptr;
  std::function<void(Args...)> fn_;  // token-identified functions only
};

template <class... Args>
class Handler {
 public:
  using Listener = Callback<Args...>;

  Handler() = default;
  /// A copy is a separate event with the same live listeners.
  Handler(const Handler& other) { CopyLive(other); }
  Handler& operator=(const Handler& other) {
    if (this != &other) {
      entries_.clear();
      pending_.clear();
      removed_ = 0;
      CopyLive(other);
    }
    return *this;
  }

  /// Makes room for `listeners` subscriptions, so subscribing up to that many later
  /// (in the middle of play) stays off the heap.
  void Reserve(std::size_t listeners) { entries_.reserve(listeners); }

  /// Appends a listener; adding an equal one twice makes it run twice.
  void AddListener(Listener listener) {
    Entry entry{std::move(listener), ++clock_, 0};
    // While an invocation walks entries_, the list must not move: a full list sends new
    // listeners to pending_, which joins it when the walk ends.
    if (invoking_ > 0 && entries_.size() == entries_.capacity()) {
      pending_.push_back(std::move(entry));
    } else {
      entries_.push_back(std::move(entry));
    }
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
    if (MarkRemoved(pending_, listener) || MarkRemoved(entries_, listener)) {
      if (invoking_ == 0) Compact();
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
  void RemoveListener(const void* token) {
    RemoveListener(Listener(token, [](Args...) {}));
  }

  /// Calls every listener subscribed now, in subscription order. Listeners added or
  /// removed by a listener take effect from the next invocation.
  void Invoke(Args... args) const {
    if (entries_.empty()) return;
    const std::uint64_t start = ++clock_;
    const std::size_t count = entries_.size();
    ++invoking_;
    struct Done {
      const Handler* self;
      ~Done() {
        if (--self->invoking_ == 0) const_cast<Handler*>(self)->Compact();
      }
    } done{this};
    for (std::size_t i = 0; i < count; ++i) {
      const Entry& e = entries_[i];
      if (e.added < start && (e.removed == 0 || e.removed > start)) e.listener(args...);
    }
  }

  /// Is anybody listening.
  bool HasListeners() const { return ListenerCount() > 0; }
  /// Number of subscriptions (duplicates counted).
  std::size_t ListenerCount() const { return entries_.size() + pending_.size() - removed_; }
  /// Removes every listener.
  void Clear() {
    for (auto* list : {&entries_, &pending_})
      for (Entry& e : *list)
        if (e.removed == 0) {
          e.removed = ++clock_;
          ++removed_;
        }
    if (invoking_ == 0) Compact();
  }

 private:
  struct Entry {
    Listener listener;
    std::uint64_t added;    // clock value when subscribed
    std::uint64_t removed;  // clock value when unsubscribed, 0 while subscribed
  };

  bool MarkRemoved(std::vector<Entry>& list, const Listener& listener) {
    for (std::size_t i = list.size(); i-- > 0;) {
      Entry& e = list[i];
      if (e.removed == 0 && e.listener == listener) {
        e.removed = ++clock_;
        ++removed_;
        return true;
      }
    }
    return false;
  }

  void Compact() {
    if (removed_ > 0) {
      std::erase_if(entries_, [](const Entry& e) { return e.removed != 0; });
      std::erase_if(pending_, [](const Entry& e) { return e.removed != 0; });
      removed_ = 0;
    }
    if (!pending_.empty()) {
      for (Entry& e : pending_) entries_.push_back(std::move(e));
      pending_.clear();
    }
  }

  void CopyLive(const Handler& other) {
    for (const auto* list : {&other.entries_, &other.pending_})
      for (const Entry& e : *list)
        if (e.removed == 0) entries_.push_back(Entry{e.listener, ++clock_, 0});
  }

  // Listeners in subscription order. Removal marks an entry and the list is compacted
  // when no invocation is running, so subscribing and unsubscribing reuse capacity and
  // stay off the heap once the list has grown to its working size.
  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  std::size_t removed_ = 0;
  mutable std::uint64_t clock_ = 0;
  mutable int invoking_ = 0;
};

/// The observer callback of an Observable: no arguments, the observer reads the value.
using ValueChangedEvent = Callback<>;
