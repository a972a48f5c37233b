#pragma once
// Observable<T>: a value that tells its observers when it really changes. Scores, coin
// counts, levels, toggles and timestamps live in observables; on-screen texts bind to
// them, by reference or by a "Type.Property" name through Find.
//
// Setting a value equal to the held one (NaN counts as equal to NaN) does nothing;
// otherwise the value is stored and every observer runs in subscription order.
#include <cmath>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "foundation/Exceptions.h"
#include "foundation/Handler.h"

namespace observable_detail {
/// Readable name of a type, e.g. "Observable<int>" (demangled).
std::string TypeName(const std::type_info& type);
std::string ToText(bool value);
std::string ToText(long long value);
std::string ToText(unsigned long long value);
std::string ToText(double value);
std::string ToText(float value);

template <class T>
concept HasFreeToString = requires(const T& v) {
  { ToString(v) } -> std::convertible_to<std::string>;
};

template <class T>
bool Equal(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else {
    return a == b;
  }
}

template <class T>
std::string Text(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return ToText(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return ToText(value);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return ToText(static_cast<long long>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return ToText(static_cast<unsigned long long>(value));
  } else if constexpr (std::is_enum_v<T>) {
    return ToText(static_cast<long long>(value));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (HasFreeToString<T>) {
    return ToString(value);
  } else if constexpr (std::is_pointer_v<T>) {
    return value ? TypeName(typeid(*value)) : std::string();
  } else {
    return TypeName(typeid(T));
  }
}
}  // namespace observable_detail

/// The type-independent face of every observable: what Find resolves to before it
/// checks the requested value type.
class ObservableBase {
 public:
  virtual ~ObservableBase() = default;
  /// Text form of the held value.
  virtual std::string ToString() const = 0;
  /// Readable name of this observable's own type (used in error messages).
  std::string TypeName() const { return observable_detail::TypeName(typeid(*this)); }
};

template <class T>
class Observable : public ObservableBase {
 public:
  using ValueType = T;

  /// Holds the default value of T, no observers.
  Observable() : value_() {}
  /// Holds `value`, no notification.
  explicit Observable(T value) : value_(std::move(value)) {}
  // Observers are bound to this very object: it is neither copied nor moved.
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

  /// The held value.
  const T& Value() const { return value_; }
  /// Stores `value` and notifies every observer, unless it equals the held value.
  void SetValue(const T& value) {
    if (observable_detail::Equal(value_, value)) return;
    value_ = value;
    onValueChanged_.Invoke();
  }
  /// The held value.
  operator const T&() const { return value_; }

  /// Appends an observer (a duplicate runs twice).
  void AddObserver(ValueChangedEvent observer) { onValueChanged_.AddListener(std::move(observer)); }
  template <class U, class V>
  void AddObserver(U* target, void (V::*op)()) {
    onValueChanged_.AddListener(target, op);
  }
  template <class F>
  void AddObserver(const void* token, F&& fn) {
    onValueChanged_.AddListener(token, std::forward<F>(fn));
  }
  /// Removes the most recently added equal observer; no effect when none.
  void RemoveObserver(const ValueChangedEvent& observer) { onValueChanged_.RemoveListener(observer); }
  template <class U, class V>
  void RemoveObserver(U* target, void (V::*op)()) {
    onValueChanged_.RemoveListener(target, op);
  }
  void RemoveObserver(const void* token) { onValueChanged_.RemoveListener(token); }
  /// Number of observers (duplicates counted).
  std::size_t ObserverCount() const { return onValueChanged_.ListenerCount(); }

  std::string ToString() const override { return observable_detail::Text(value_); }

  /// Resolves "Type.Property" to the observable that property holds; throws
  /// MissingArgumentError, InvalidArgumentError, NullValueError or BadCastError.
  static Observable<T>& Find(const char* parameter);
  static Observable<T>& Find(std::string_view parameter);

 protected:
  /// Sets the value without telling the observers (loading, refreshing).
  void SetValueWithoutNotify(T value) { value_ = std::move(value); }
  /// Tells the observers without changing the value.
  void NotifyObservers() const { onValueChanged_.Invoke(); }

 private:
  T value_;
  Handler<> onValueChanged_;
};

#include "foundation/ObservableRegistry.h"

template <class T>
Observable<T>& Observable<T>::Find(const char* parameter) {
  if (parameter == nullptr) throw MissingArgumentError("parameter");
  return Find(std::string_view(parameter));
}

template <class T>
Observable<T>& Observable<T>::Find(std::string_view parameter) {
  ObservableRegistry::Resolved found = ObservableRegistry::Resolve(parameter);
  if (auto* typed = dynamic_cast<Observable<T>*>(found.observable)) return *typed;
  throw BadCastError("Property (" + found.propertyName + ") in (" + found.typeFullName + ") of type (" +
                     found.observable->TypeName() + ") could not be cast to (" +
                     observable_detail::TypeName(typeid(Observable<T>)) + ")");
}
