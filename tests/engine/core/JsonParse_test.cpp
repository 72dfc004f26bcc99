// The one JSON parser for text from outside: limits, duplicates, numbers, places, excerpts.

#include "engine/core/JsonParse.h"

#include <gtest/gtest.h>

#include <string>

namespace ct {
namespace {

// Checks that ParseJson reads good text and refuses bad text with one exact message giving the
// file, line and column, and that quoted excerpts stay short. This helper builds the nesting
// inputs: depth opening brackets and then as many closing ones, so Nested(2) is [[]]. The tests
// take their limits from kJsonMaxDepth and kJsonExcerptBytes, so they follow a change of either
// constant.
std::string Nested(std::size_t depth, char open = '[', char close = ']') {
  return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonParse, ReadsGoodTextWhole) {
  Result<Json> r = ParseJson(R"({"a": [1, 2.5, "x", null, true], "b": {"c": -3}, "tiny": 1e-400})",
                             "f.json");
  ASSERT_TRUE(r.Ok()) << r.Message();
  EXPECT_EQ(r->at("a").size(), 5u);
  EXPECT_EQ(r->at("b").at("c").get<int>(), -3);
  // A number too small for a double is rounded to zero and accepted; only numbers too large are
  // refused.
  EXPECT_EQ(r->at("tiny").get<double>(), 0.0);
  // Nesting up to the limit is allowed.
  Result<Json> deepest = ParseJson(Nested(kJsonMaxDepth), "f.json");
  ASSERT_TRUE(deepest.Ok()) << deepest.Message();
}

TEST(JsonParse, RefusesWhatWouldCrashOrHideASlipAndSaysWhere) {
  struct Case {
    std::string name;
    std::string text;
    std::string message;
  };
  const std::string over = std::to_string(kJsonMaxDepth);
  // Lines and columns count from 1, and the column is that of the last character of the offending
  // token: 1e400 after two spaces ends at column 7. The run of opening braces fails at column 2,
  // since an object needs a key before anything can nest in it, so only the arrays reach the depth
  // limit.
  const std::vector<Case> cases = {
      {"syntax", "{\"a\": 1,\n \"b\" 2}",
       "f.json: malformed JSON at line 2, column 6: syntax error while parsing object separator "
       "- unexpected number literal; expected ':'"},
      {"number too large", "{\"mass\":\n  1e400}",
       "f.json: malformed JSON at line 2, column 7: number 1e400 is out of range"},
      {"number too large below zero", "[0, -2e308]",
       "f.json: malformed JSON at line 1, column 10: number -2e308 is out of range"},
      {"duplicate key", "{\"name\": \"A\",\n \"name\": \"B\"}",
       "f.json: malformed JSON at line 2, column 7: duplicate key \"name\""},
      {"duplicate key deep inside", R"({"a": [{"x": 1, "y": {"k": 1, "k": 2}}]})",
       "f.json: malformed JSON at line 1, column 33: duplicate key \"k\""},
      {"arrays one too deep", Nested(kJsonMaxDepth + 1),
       "f.json: malformed JSON at line 1, column " + std::to_string(kJsonMaxDepth + 1) +
           ": arrays and objects nest deeper than " + over + " levels"},
      {"objects far too deep", std::string(100000, '{') ,
       "f.json: malformed JSON at line 1, column 2: syntax error while parsing object key - "
       "unexpected '{'; expected string literal"},
      {"lists a hundred thousand deep", Nested(100000),
       "f.json: malformed JSON at line 1, column " + std::to_string(kJsonMaxDepth + 1) +
           ": arrays and objects nest deeper than " + over + " levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Json> r = ParseJson(c.text, "f.json");
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Message(), c.message);
  }
  // With an empty name the message starts at "malformed", without a file prefix.
  Result<Json> unnamed = ParseJson("[1e999]", {});
  ASSERT_FALSE(unnamed.Ok());
  EXPECT_EQ(unnamed.Message(), "malformed JSON at line 1, column 6: number 1e999 is out of range");
}

TEST(JsonParse, MessagesQuoteOnlyAShortExcerpt) {
  const std::string longKey(100000, 'k');
  Result<Json> dup = ParseJson("{\"" + longKey + "\": 1, \"" + longKey + "\": 2}", "f.json");
  ASSERT_FALSE(dup.Ok());
  EXPECT_LT(dup.Message().size(), 200u) << dup.Message().substr(0, 300);
  EXPECT_NE(dup.Message().find("duplicate key \"kkkk"), std::string::npos);

  // The string is never closed, so this is a syntax error inside a very long token rather than a
  // duplicate key.
  Result<Json> badToken = ParseJson("[\"" + std::string(100000, 'x'), "f.json");
  ASSERT_FALSE(badToken.Ok());
  EXPECT_LT(badToken.Message().size(), 300u) << badToken.Message().substr(0, 400);

  const Json big = Json::array({std::string(1000, 'a'), 1, 2});
  const std::string excerpt = JsonExcerpt(big);
  // The opening bracket and quote use two of the kJsonExcerptBytes, leaving the rest for the
  // letters. The three dots come on top of the limit.
  EXPECT_EQ(excerpt, "[\"" + std::string(kJsonExcerptBytes - 2, 'a') + "...");
  // Text that fits is given whole, in compact form and without dots.
  EXPECT_EQ(JsonExcerpt(Json::array({1, 2})), "[1,2]");
  // A string that is not UTF-8 (set by code, not read) is shown, not thrown about.
  EXPECT_EQ(JsonExcerpt(Json(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
  // An excerpt never ends inside a character.
  EXPECT_EQ(TextExcerpt(std::string(kJsonExcerptBytes - 1, 'a') + "\xc3\xa9zz"),
            std::string(kJsonExcerptBytes - 1, 'a') + "...");
}

}  // namespace
}  // namespace ct
