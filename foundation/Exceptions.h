#pragma once
// The error kinds that foundation code raises to its callers. Each carries the exact
// message text; argument errors also name the offending parameter.
#include <stdexcept>
#include <string>

/// A required argument was absent.
class MissingArgumentError : public std::invalid_argument {
 public:
  /// An error naming the missing parameter.
  explicit MissingArgumentError(std::string paramName)
      : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"),
        paramName_(std::move(paramName)) {}
  /// Name of the parameter that was missing.
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

/// An argument had a value that cannot be used.
class InvalidArgumentError : public std::invalid_argument {
 public:
  /// An error with `message` about parameter `paramName`.
  InvalidArgumentError(const std::string& message, std::string paramName)
      : std::invalid_argument(message), message_(message), paramName_(std::move(paramName)) {}
  /// The message alone, without the parameter name.
  const std::string& Message() const { return message_; }
  /// Name of the offending parameter.
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string message_;
  std::string paramName_;
};

/// A value that had to exist was null.
class NullValueError : public std::runtime_error {
 public:
  /// An error with `message`.
  explicit NullValueError(const std::string& message) : std::runtime_error(message) {}
  /// The message text.
  std::string Message() const { return what(); }
};

/// A value was not of the type it was asked for.
class BadCastError : public std::runtime_error {
 public:
  /// An error with `message`.
  explicit BadCastError(const std::string& message) : std::runtime_error(message) {}
  /// The message text.
  std::string Message() const { return what(); }
};

/// An index or position lies outside the collection (picking from an empty list).
class IndexOutOfRangeError : public std::out_of_range {
 public:
  /// An error with `message`.
  explicit IndexOutOfRangeError(const std::string& message) : std::out_of_range(message) {}
  /// The message text.
  std::string Message() const { return what(); }
};

/// An operation was called in a state that does not allow it.
class InvalidOperationError : public std::logic_error {
 public:
  /// An error with `message`.
  explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
  /// The message text.
  std::string Message() const { return what(); }
};
