#include "tovena/json.hpp"

#include <gtest/gtest.h>

namespace tovena {
namespace {

const std::vector<std::string> kMembers = {"pid", "httpUrl", "version"};

Expected<RecordReader> read(std::string_view text, bool sequence = false) {
  return RecordReader::parse(text, "CoreReady", kMembers, sequence);
}

TEST(RecordReader, RefusesWhatAStrictRecordMustNotHold) {
  struct Case {
    const char* text;
    const char* message_part;
  } cases[] = {
      {R"({"pid":1,"pid":2})", "duplicate field `pid`, expected struct CoreReady"},
      {R"({"pid":1} x)", "parse error"},
      {R"([1,"u"])", "invalid type: sequence, expected struct CoreReady"},
      {R"("text")", "expected struct CoreReady"},
      {R"({"pid":1,)", "parse error"},
      {R"({"a":{"b":1,"b":2}})", "duplicate field `b`"},
  };
  for (const auto& c : cases) {
    auto reader = read(c.text);
    ASSERT_FALSE(reader) << c.text;
    EXPECT_NE(reader.error().find(c.message_part), std::string::npos) << c.text << " -> " << reader.error();
  }
}

TEST(RecordReader, TypedMembers) {
  auto reader = read(R"({"pid": 4294967295, "httpUrl": "http://x", "version": null, "extra": [1]} )" "\n\t");
  ASSERT_TRUE(reader) << reader.error();
  EXPECT_EQ(*reader->unsigned_integer("pid", UINT32_MAX, "u32"), 4294967295u);
  EXPECT_EQ(*reader->string("httpUrl"), "http://x");
  EXPECT_FALSE(reader->optional_string("version")->has_value());
  EXPECT_EQ(reader->string("port").error(), "missing field `port`, expected struct CoreReady");
  EXPECT_FALSE(reader->unsigned_integer("pid", UINT16_MAX, "u16"));
  auto wrong = reader->string("pid");
  ASSERT_FALSE(wrong);
  EXPECT_NE(wrong.error().find("expected a string for field `pid` of struct CoreReady"), std::string::npos);
  auto negative = read(R"({"pid": -1})");
  EXPECT_FALSE(negative->unsigned_integer("pid", UINT32_MAX, "u32"));
}

TEST(RecordReader, SignedIntegers) {
  auto reader = RecordReader::parse(R"({"a": -5, "b": 9223372036854775807, "c": 9223372036854775808, "d": 1.5})",
                                    "Entry", {"a", "b", "c", "d"});
  ASSERT_TRUE(reader) << reader.error();
  EXPECT_EQ(*reader->signed_integer("a", "i64"), -5);
  EXPECT_EQ(*reader->signed_integer("b", "i64"), INT64_MAX);
  EXPECT_EQ(reader->signed_integer("c", "i64").error(),
            "invalid value: integer `9223372036854775808`, expected i64 for field `c` of struct Entry");
  EXPECT_NE(reader->signed_integer("d", "i64").error().find("invalid type: floating point `1.5`"), std::string::npos);
  EXPECT_EQ(reader->signed_integer("e", "i64").error(), "missing field `e`, expected struct Entry");
}

TEST(RecordReader, SequenceFormWhenAllowed) {
  auto reader = read(R"([7, "http://x"])", true);
  ASSERT_TRUE(reader) << reader.error();
  EXPECT_EQ(*reader->unsigned_integer("pid", UINT32_MAX, "u32"), 7u);
  EXPECT_FALSE(reader->has("version"));
  EXPECT_FALSE(read(R"([7, "u", null, 1])", true));
}

TEST(JsonText, PrettyAndCompactForms) {
  OrderedJson record = OrderedJson::object();
  record["b"] = nullptr;
  record["a"] = OrderedJson::object({{"x", "ü"}});
  EXPECT_EQ(to_pretty_json(record), "{\n  \"b\": null,\n  \"a\": {\n    \"x\": \"ü\"\n  }\n}");
  Json sorted = Json::object({{"z", 1}, {"A", 2}, {"a", Json::object({{"d", 1}, {"c", 2}})}});
  EXPECT_EQ(to_compact_json(sorted), R"({"A":2,"a":{"c":2,"d":1},"z":1})");
}


std::string nested(size_t levels, std::string_view inner = "1") {
  return std::string(levels, '[') + std::string(inner) + std::string(levels, ']');
}

TEST(JsonLimits, NestingIsCappedWithoutRecursion) {
  EXPECT_TRUE(parse_json_strict(nested(kMaxJsonDepth)));
  EXPECT_TRUE(parse_json_lenient(nested(kMaxJsonDepth)));
  struct Case {
    std::string text;
  } cases[] = {
      {nested(kMaxJsonDepth + 1)},
      // deep enough to overflow the stack in a recursive copy, write or check
      {R"({"pid": 1, "httpUrl": "u", "x": )" + nested(500000) + "}"},
      {std::string(1000000, '[')},
      {[] {
        std::string objects;
        for (int i = 0; i < 100000; ++i) objects += R"({"a": )";
        return objects + "1" + std::string(100000, '}');
      }()},
  };
  for (const auto& c : cases) {
    auto strict = parse_json_strict(c.text);
    ASSERT_FALSE(strict) << c.text.substr(0, 40);
    EXPECT_FALSE(parse_json_lenient(c.text)) << c.text.substr(0, 40);
  }
  EXPECT_NE(parse_json_strict(nested(kMaxJsonDepth + 1)).error().find("recursion limit exceeded"), std::string::npos);
  auto deep_member = read(R"({"pid": 1, "httpUrl": "u", "x": )" + nested(100000) + "}");
  ASSERT_FALSE(deep_member);
  EXPECT_NE(deep_member.error().find("recursion limit exceeded"), std::string::npos);
}

TEST(JsonLimits, ANulByteAnywhereIsAnError) {
  using namespace std::string_literals;
  for (const auto& text : {R"({"pid":1,"httpUrl":"u"})"s + '\0' + "junk", R"({"pid":1,"httpUrl":"u"})"s + '\0',
                           "\0"s, R"({"pid":1,"httpUrl":"a)"s + '\0' + R"(b"})", " \0 {}"s}) {
    auto reader = read(text);
    ASSERT_FALSE(reader) << text;
    EXPECT_NE(reader.error().find("NUL byte"), std::string::npos) << reader.error();
    EXPECT_FALSE(parse_json_lenient(text));
  }
  // The escaped form is a character of the string like any other.
  auto escaped = read(R"({"pid":1,"httpUrl":"a\u0000b"})");
  ASSERT_TRUE(escaped) << escaped.error();
  EXPECT_EQ(*escaped->string("httpUrl"), std::string("a\0b", 3));
}

TEST(JsonLimits, ObjectsKeepTheirOrderAndDuplicatesAtAnyCount) {
  std::string many = "{";
  for (int i = 0; i < 50000; ++i) many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  auto parsed = parse_json_strict(many + "}");
  ASSERT_TRUE(parsed) << parsed.error();
  ASSERT_EQ(parsed->size(), 50000u);
  EXPECT_EQ(parsed->begin().key(), "k0");
  EXPECT_EQ((--parsed->end()).key(), "k49999");
  auto twice = parse_json_strict(many + ",\"k17\":0}");
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error(), "duplicate field `k17`");
  // Where duplicates are allowed, the later value wins.
  EXPECT_EQ((*parse_json_lenient(R"({"a":1,"b":[{"a":2,"a":3}],"a":4})")).dump(), R"({"a":4,"b":[{"a":3}]})");
  EXPECT_FALSE(parse_json_lenient("{} x"));
  EXPECT_FALSE(parse_json_lenient("1e999"));
}

}  // namespace
}  // namespace tovena
