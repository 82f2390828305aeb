/*
 * Carries either a result or an error as an ordinary return value. A function returns a plain
 * value or unexpected(...), and both convert implicitly to Expected; the caller tests it before
 * reading either side. The void form holds just an error and a flag.
 */
#pragma once
// A small value-or-error holder: C++20 has no std::expected, and errors cross
// module borders as values in this code base, never as exceptions.
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace tovena {

template <class E>
struct Unexpected {
  E error;
};

// Stores the decayed type, so a string literal is held as const char* and becomes a std::string
// only on conversion to Expected.
template <class E>
Unexpected<std::decay_t<E>> unexpected(E&& error) {
  return {std::forward<E>(error)};
}

template <class T, class E = std::string>
class [[nodiscard]] Expected {
 public:
  // Chosen by index rather than type, so Expected<std::string>, where value and error share a
  // type, stays unambiguous.
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  template <class G>
  Expected(Unexpected<G> failure) : state_(std::in_place_index<1>, E(std::move(failure.error))) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  // Requires has_value(); std::get throws std::bad_variant_access when an error is held.
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const E& error() const& { return std::get<1>(state_); }
  E&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, E> state_;
};

template <class E>
class [[nodiscard]] Expected<void, E> {
 public:
  Expected() = default;
  template <class G>
  Expected(Unexpected<G> failure) : error_(E(std::move(failure.error))), failed_(true) {}

  bool has_value() const { return !failed_; }
  explicit operator bool() const { return !failed_; }
  // On success this gives the default-constructed error and does not throw, unlike the general
  // form.
  const E& error() const& { return error_; }
  E&& error() && { return std::move(error_); }

 private:
  E error_{};
  bool failed_ = false;
};

using Status = Expected<void, std::string>;

}  // namespace tovena
