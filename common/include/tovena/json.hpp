#pragma once
// JSON reading and writing for both programs. Records that the Parts give a
// key order are built as OrderedJson; log objects are Json, whose keys sort
// in ascending byte order on output.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tovena/expected.hpp"

namespace tovena {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Pretty text: two-space indentation, ": " between key and value, UTF-8 as is.
std::string to_pretty_json(const OrderedJson& value);
std::string to_pretty_json(const Json& value);
// Compact text, keys in the value's own order (sorted for Json).
std::string to_compact_json(const Json& value);
std::string to_compact_json(const OrderedJson& value);

// Deepest nesting of arrays and objects that a parse accepts. Writing or
// copying a value recurses once per level, so input from other programs must
// not choose the depth.
inline constexpr size_t kMaxJsonDepth = 256;

// Parses exactly one JSON value followed by nothing but JSON white space.
// A key given twice in any object, a NUL byte anywhere and nesting deeper
// than kMaxJsonDepth are errors.
Expected<OrderedJson> parse_json_strict(std::string_view text);

// The same limits, but a key given twice keeps its last value; nothing when
// the text is not one JSON value. For text that may or may not be JSON,
// such as a child's output line.
std::optional<Json> parse_json_lenient(std::string_view text);

// Typed access to one record: a JSON object (or, where allowed, an array of
// the members' values in declaration order). Error texts name the record,
// e.g. "missing field `pid`, expected struct CoreReady".
class RecordReader {
 public:
  static Expected<RecordReader> parse(std::string_view text, std::string record,
                                      std::vector<std::string> members, bool allow_sequence = false);
  static Expected<RecordReader> from_value(const OrderedJson& value, std::string record,
                                           std::vector<std::string> members, bool allow_sequence = false);

  bool has(std::string_view member) const;  // present and not null
  const OrderedJson* find(std::string_view member) const;

  Expected<std::string> string(std::string_view member) const;
  Expected<std::optional<std::string>> optional_string(std::string_view member) const;
  Expected<std::string> string_or(std::string_view member, std::string fallback) const;
  Expected<bool> boolean(std::string_view member) const;
  Expected<bool> boolean_or(std::string_view member, bool fallback) const;
  Expected<uint64_t> unsigned_integer(std::string_view member, uint64_t max, std::string_view type) const;
  Expected<int64_t> signed_integer(std::string_view member, std::string_view type) const;
  Expected<std::optional<uint64_t>> optional_unsigned(std::string_view member, uint64_t max,
                                                      std::string_view type) const;
  Expected<std::vector<std::string>> string_list_or_empty(std::string_view member) const;

  const OrderedJson& object() const { return object_; }
  const std::string& record() const { return record_; }

 private:
  RecordReader(OrderedJson object, std::string record) : object_(std::move(object)), record_(std::move(record)) {}
  std::string missing(std::string_view member) const;
  std::string invalid(const OrderedJson& value, std::string_view expected, std::string_view member) const;

  OrderedJson object_;
  std::string record_;
};

// Appends the text as a JSON string literal, escaping only what JSON
// requires, exactly as the compact writer does. The text must be UTF-8.
void append_json_string(std::string& out, std::string_view text);

// "string", "integer", "null", ... as used in error texts.
std::string json_kind(const OrderedJson& value);

}  // namespace tovena
