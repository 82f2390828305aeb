/*
 * Converts between JSON text and values, and gives typed access to the members of one object. Text
 * is searched for NUL bytes, then nlohmann's event parser drives a builder that assembles the
 * value and stops at the depth limit or, in strict mode, at a repeated key. RecordReader builds on
 * the strict parser: it holds one object and checks a member's type and range when that member is
 * asked for, so a wrong member goes unreported until then. Failures come back as error texts or an
 * empty optional.
 */
#include "tovena/json.hpp"

#include <type_traits>
#include <unordered_set>

namespace tovena {

namespace {

template <class J>
std::string dump_pretty(const J& value) {
  // Indents by two spaces and keeps non-ASCII text as it is. The replace handler writes U+FFFD for
  // invalid UTF-8, where the default one would throw.
  return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// nlohmann's own messages start with "[json.exception.parse_error.101] ";
// the bracket part is noise for a family's maintainer.
std::string strip_exception_prefix(std::string text) {
  if (!text.empty() && text.front() == '[') {
    if (auto end = text.find("] "); end != std::string::npos) text.erase(0, end + 2);
  }
  return text;
}

}  // namespace

std::string to_pretty_json(const OrderedJson& value) { return dump_pretty(value); }
std::string to_pretty_json(const Json& value) { return dump_pretty(value); }
std::string to_compact_json(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
std::string to_compact_json(const OrderedJson& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// Builds the value from the parser's events with an explicit stack of open
// containers, so neither building nor the checks recurse; nesting is capped
// because writing and copying a value do recurse. A key is appended to its
// ordered object after one lookup in a key set of its own, which keeps
// objects with very many keys linear (the ordered object's insert scans it).
template <class J>
class BoundedBuilder {
 public:
  using number_integer_t = typename J::number_integer_t;
  using number_unsigned_t = typename J::number_unsigned_t;
  using number_float_t = typename J::number_float_t;
  using string_t = typename J::string_t;
  using binary_t = typename J::binary_t;

  explicit BoundedBuilder(bool refuse_duplicates) : refuse_duplicates_(refuse_duplicates) {}

  bool null() { return add(J(nullptr)); }
  bool boolean(bool value) { return add(J(value)); }
  bool number_integer(number_integer_t value) { return add(J(value)); }
  bool number_unsigned(number_unsigned_t value) { return add(J(value)); }
  bool number_float(number_float_t value, const string_t&) { return add(J(value)); }
  bool string(string_t& value) { return add(J(std::move(value))); }
  bool binary(binary_t& value) { return add(J::binary(std::move(value))); }

  bool start_object(std::size_t) { return open(J::object()); }
  bool start_array(std::size_t) { return open(J::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  // Chooses the slot that the next value fills. The parser sends keys only inside an object, so
  // the top of open_ is that object.
  bool key(string_t& name) {
    auto& object = open_.back()->template get_ref<typename J::object_t&>();
    if constexpr (std::is_same_v<J, OrderedJson>) {
      // Each open object has its own set, so {"a":{"a":1}} holds no duplicate.
      if (!keys_.back().insert(name).second) {
        if (refuse_duplicates_) return refuse("duplicate field `" + name + "`");
        slot_ = &object.find(name)->second;  // a later value replaces the earlier one
        return true;
      }
      // The null is a placeholder until the value arrives. Appending may move the members of this
      // object, so slot_ is taken afterwards; no open container is among them, as this object is
      // the innermost one.
      object.emplace_back(name, nullptr);
      slot_ = &object.back().second;
    } else {
      // This object type's emplace finds a repeated key itself and returns the existing member, so
      // the key set stays empty here.
      auto [member, inserted] = object.emplace(name, nullptr);
      if (!inserted && refuse_duplicates_) return refuse("duplicate field `" + name + "`");
      slot_ = &member->second;  // a later value replaces the earlier one
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    if (error_.empty()) error_ = error.what();
    return false;
  }

  J take() { return std::move(root_); }
  const std::string& error() const { return error_; }

 private:
  // The false travels back to the parser, which stops without calling parse_error, so this message
  // is the one reported.
  bool refuse(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // Places the value where the parser is: the root, the next element of the
  // innermost array, or the member whose key came last.
  J* place(J&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    J& container = *open_.back();
    if (container.is_array()) {
      auto& array = container.template get_ref<typename J::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    *slot_ = std::move(value);
    return slot_;
  }

  bool add(J&& value) {
    place(std::move(value));
    return true;
  }

  bool open(J&& container) {
    // With kMaxJsonDepth containers open the next one is refused, while scalars at that depth
    // still pass.
    if (open_.size() >= kMaxJsonDepth)
      return refuse("recursion limit exceeded: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    J* placed = place(std::move(container));
    // The pointer stays valid while the container is open, because its parent takes no new element
    // until close() pops it.
    open_.push_back(placed);
    // Pushed for arrays too, so that close() can pop both stacks alike.
    keys_.emplace_back();
    return true;
  }

  bool close() {
    open_.pop_back();
    keys_.pop_back();
    return true;
  }

  bool refuse_duplicates_;
  J root_;
  std::vector<J*> open_;
  std::vector<std::unordered_set<std::string>> keys_;
  J* slot_ = nullptr;
  std::string error_;
};

// A NUL byte, malformed text, a refusal by the builder and a nlohmann exception all become an
// error text. The position of a NUL counts from 1.
template <class J>
Expected<J> parse_bounded(std::string_view text, bool refuse_duplicates) {
  // The parser takes a NUL byte for the end of the input and would accept
  // whatever follows it.
  if (auto nul = text.find('\0'); nul != std::string_view::npos)
    return unexpected("NUL byte in JSON text at byte " + std::to_string(nul + 1));
  BoundedBuilder<J> builder(refuse_duplicates);
  bool parsed = false;
  try {
    // The true demands that the whole input is consumed, so "{} x" is an error; the false makes
    // comments errors too.
    parsed = J::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true, false);
  } catch (const nlohmann::json::exception& error) {
    return unexpected(strip_exception_prefix(error.what()));
  }
  if (!parsed) return unexpected(strip_exception_prefix(builder.error()));
  return builder.take();
}

}  // namespace

Expected<OrderedJson> parse_json_strict(std::string_view text) { return parse_bounded<OrderedJson>(text, true); }

// A repeated key is accepted and its last value wins. NUL bytes and too deep nesting still fail,
// and the reason is dropped.
std::optional<Json> parse_json_lenient(std::string_view text) {
  auto parsed = parse_bounded<Json>(text, false);
  if (!parsed) return std::nullopt;
  return std::move(*parsed);
}

// Appends text as a quoted JSON string, copying runs without escapes in one piece. For a, newline,
// b it appends "a" and the escape, sets plain_from to 2, and the last append adds "b". Other bytes
// pass unchanged, so the output is valid UTF-8 only if text is.
void append_json_string(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  size_t plain_from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned, so that bytes from 0x80 up do not count as negative and get escaped.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.substr(plain_from, i - plain_from));
    plain_from = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
  }
  out.append(text.substr(plain_from));
  out += '"';
}

// Words a value for an error message. Scalars show their content, as in integer `5`; containers
// give only their kind, which keeps the message short.
std::string json_kind(const OrderedJson& value) {
  switch (value.type()) {
    case OrderedJson::value_t::null: return "null";
    case OrderedJson::value_t::boolean: return "boolean `" + value.dump() + "`";
    case OrderedJson::value_t::string: return "string " + value.dump();
    case OrderedJson::value_t::number_integer: return "integer `" + value.dump() + "`";
    case OrderedJson::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case OrderedJson::value_t::number_float: return "floating point `" + value.dump() + "`";
    case OrderedJson::value_t::object: return "map";
    case OrderedJson::value_t::array: return "sequence";
    default: return "value";
  }
}

// The struct name is added to a duplicate key error here, because the parser knows nothing of
// records. This holds for a repeat in a nested object too.
Expected<RecordReader> RecordReader::parse(std::string_view text, std::string record,
                                           std::vector<std::string> members, bool allow_sequence) {
  auto value = parse_json_strict(text);
  if (!value) {
    auto message = value.error();
    if (message.rfind("duplicate field", 0) == 0) message += ", expected struct " + record;
    return unexpected(message);
  }
  return from_value(*value, std::move(record), std::move(members), allow_sequence);
}

// With allow_sequence an array is matched to members by position: for members a, b, c, [1,2]
// becomes {"a":1,"b":2} and c counts as absent. The keys of an object are not compared with
// members, so unknown ones raise no error.
Expected<RecordReader> RecordReader::from_value(const OrderedJson& value, std::string record,
                                                std::vector<std::string> members, bool allow_sequence) {
  if (value.is_object()) return RecordReader(value, std::move(record));
  if (allow_sequence && value.is_array()) {
    if (value.size() > members.size())
      return unexpected("invalid length " + std::to_string(value.size()) + ", expected struct " + record +
                        " with " + std::to_string(members.size()) + " elements");
    OrderedJson object = OrderedJson::object();
    for (size_t i = 0; i < value.size(); ++i) object[members[i]] = value[i];
    return RecordReader(std::move(object), std::move(record));
  }
  return unexpected("invalid type: " + json_kind(value) + ", expected struct " + record);
}

// A member set to null counts as absent here, though find() returns it.
bool RecordReader::has(std::string_view member) const {
  auto* value = find(member);
  return value != nullptr && !value->is_null();
}

const OrderedJson* RecordReader::find(std::string_view member) const {
  auto it = object_.find(std::string(member));
  return it == object_.end() ? nullptr : &*it;
}

std::string RecordReader::missing(std::string_view member) const {
  return "missing field `" + std::string(member) + "`, expected struct " + record_;
}

std::string RecordReader::invalid(const OrderedJson& value, std::string_view expected, std::string_view member) const {
  return "invalid type: " + json_kind(value) + ", expected " + std::string(expected) + " for field `" +
         std::string(member) + "` of struct " + record_;
}

Expected<std::string> RecordReader::string(std::string_view member) const {
  auto* value = find(member);
  if (value == nullptr) return unexpected(missing(member));
  if (!value->is_string()) return unexpected(invalid(*value, "a string", member));
  return value->get<std::string>();
}

Expected<std::optional<std::string>> RecordReader::optional_string(std::string_view member) const {
  auto* value = find(member);
  if (value == nullptr || value->is_null()) return std::optional<std::string>{};
  if (!value->is_string()) return unexpected(invalid(*value, "a string", member));
  return std::optional<std::string>(value->get<std::string>());
}

// The fallback stands in for an absent member only; null is a type error, unlike in
// optional_string.
Expected<std::string> RecordReader::string_or(std::string_view member, std::string fallback) const {
  auto* value = find(member);
  if (value == nullptr) return fallback;
  if (!value->is_string()) return unexpected(invalid(*value, "a string", member));
  return value->get<std::string>();
}

Expected<bool> RecordReader::boolean(std::string_view member) const {
  if (find(member) == nullptr) return unexpected(missing(member));
  return boolean_or(member, false);
}

Expected<bool> RecordReader::boolean_or(std::string_view member, bool fallback) const {
  auto* value = find(member);
  if (value == nullptr) return fallback;
  if (!value->is_boolean()) return unexpected(invalid(*value, "a boolean", member));
  return value->get<bool>();
}

// optional_unsigned checks type and range. It gives an empty optional for null, which is an error
// for a required member, so value is kept for the message.
Expected<uint64_t> RecordReader::unsigned_integer(std::string_view member, uint64_t max, std::string_view type) const {
  auto* value = find(member);
  if (value == nullptr) return unexpected(missing(member));
  auto number = optional_unsigned(member, max, type);
  if (!number) return unexpected(number.error());
  if (!number->has_value()) return unexpected(invalid(*value, type, member));
  return **number;
}

// nlohmann parses non-negative integers as unsigned and negative ones as signed, so both forms are
// handled. 9223372036854775807 fits, and one more is an invalid value.
Expected<int64_t> RecordReader::signed_integer(std::string_view member, std::string_view type) const {
  auto* value = find(member);
  if (value == nullptr) return unexpected(missing(member));
  if (value->is_number_integer() && !value->is_number_unsigned()) return value->get<int64_t>();
  if (value->is_number_unsigned() && value->get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))
    return static_cast<int64_t>(value->get<uint64_t>());
  if (value->is_number_unsigned())
    return unexpected("invalid value: integer `" + value->dump() + "`, expected " + std::string(type) +
                      " for field `" + std::string(member) + "` of struct " + record_);
  return unexpected(invalid(*value, type, member));
}

// Accepts 0 to max inclusive: with max 255, both 256 and -1 are invalid values, while 1.0 is an
// invalid type because it is stored as a float. The type argument only words the error.
Expected<std::optional<uint64_t>> RecordReader::optional_unsigned(std::string_view member, uint64_t max,
                                                                  std::string_view type) const {
  auto* value = find(member);
  if (value == nullptr || value->is_null()) return std::optional<uint64_t>{};
  uint64_t number = 0;
  if (value->is_number_unsigned()) {
    number = value->get<uint64_t>();
  } else if (value->is_number_integer() && value->get<int64_t>() >= 0) {
    number = static_cast<uint64_t>(value->get<int64_t>());
  } else if (value->is_number_integer()) {
    return unexpected("invalid value: integer `" + value->dump() + "`, expected " + std::string(type) +
                      " for field `" + std::string(member) + "` of struct " + record_);
  } else {
    return unexpected(invalid(*value, type, member));
  }
  if (number > max)
    return unexpected("invalid value: integer `" + value->dump() + "`, expected " + std::string(type) +
                      " for field `" + std::string(member) + "` of struct " + record_);
  return std::optional<uint64_t>(number);
}

// Only an absent member gives the empty list; null is an error. One item that is not a string
// fails the whole list, and the message describes that item.
Expected<std::vector<std::string>> RecordReader::string_list_or_empty(std::string_view member) const {
  auto* value = find(member);
  std::vector<std::string> list;
  if (value == nullptr) return list;
  if (!value->is_array()) return unexpected(invalid(*value, "a sequence", member));
  for (const auto& item : *value) {
    if (!item.is_string()) return unexpected(invalid(item, "a string", member));
    list.push_back(item.get<std::string>());
  }
  return list;
}

}  // namespace tovena
