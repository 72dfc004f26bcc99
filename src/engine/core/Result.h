#pragma once
// Result of an operation that can fail in an expected way (a missing file, a malformed scene,
// a damaged store). Carries either a value or a message that names what failed and where.

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace ct {

/// A failure with a message meant for a person: file, object path and field where they apply.
struct Error {
  std::string message;
};

/// Either a value of T or an Error. Read the value only after checking `Ok()`.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  T& Value() {
    assert(Ok() && "Result holds an error: check Ok() before reading the value");
    return std::get<0>(state_);
  }
  const T& Value() const {
    assert(Ok() && "Result holds an error: check Ok() before reading the value");
    return std::get<0>(state_);
  }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }
  T& operator*() { return Value(); }

  const std::string& Message() const {
    assert(!Ok() && "Result holds a value: there is no error message");
    return std::get<1>(state_).message;
  }
  const Error& GetError() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

/// A Result with no value: success, or an Error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  bool Ok() const { return !error_.has_value(); }
  explicit operator bool() const { return Ok(); }
  const std::string& Message() const {
    assert(!Ok() && "Result holds no error");
    return error_->message;
  }
  const Error& GetError() const { return *error_; }

 private:
  std::optional<Error> error_;
};

/// Shorthand for returning success from a Result<void> function.
inline Result<void> Success() { return {}; }

}  // namespace ct
