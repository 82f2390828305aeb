#pragma once
#include <string>
#include <utility>

#include "tovena/expected.hpp"

namespace tovena::supervisor {

// The supervisor's one error type. Its text is exactly the inner message,
// without any prefix for the kind.
struct SupervisorError {
  enum class Kind { Message, Io, Json, Http, Sqlite };
  Kind kind = Kind::Message;
  std::string text;

  static SupervisorError message(std::string text) { return {Kind::Message, std::move(text)}; }
  static SupervisorError io(std::string text) { return {Kind::Io, std::move(text)}; }
  static SupervisorError json(std::string text) { return {Kind::Json, std::move(text)}; }
  static SupervisorError http(std::string text) { return {Kind::Http, std::move(text)}; }
  static SupervisorError sqlite(std::string text) { return {Kind::Sqlite, std::move(text)}; }
};

template <class T>
using Result = Expected<T, SupervisorError>;
using Outcome = Expected<void, SupervisorError>;

inline Unexpected<SupervisorError> fail(SupervisorError error) { return {std::move(error)}; }

}  // namespace tovena::supervisor
