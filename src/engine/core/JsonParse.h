#pragma once
// The one way the game parses JSON text it did not write itself (scene and template files, the
// build list, the preferences file, input scripts, ad settings, models): nesting is limited,
// a key written twice in one object is an error, and a number too large for a double is an
// error, each naming the line and column. Nothing throws out of it.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace ct {

using Json = nlohmann::json;

/// How deeply arrays and objects may nest in any JSON text the game reads: the top level
/// counts as 1, so `[[1]]` nests 2 deep.
inline constexpr std::size_t kJsonMaxDepth = 256;

/// The longest excerpt of a value or token an error message prints, in bytes (before "...").
inline constexpr std::size_t kJsonExcerptBytes = 40;

/// `text` parsed as JSON. On failure the message reads "<name>: malformed JSON at line L,
/// column C: <what is wrong>", lines and columns counted from 1; what is wrong is a syntax
/// error, nesting deeper than kJsonMaxDepth, a duplicate key (named) or a number out of range.
/// An empty `name` leaves out the "<name>: " prefix.
Result<Json> ParseJson(std::string_view text, std::string_view name);

/// `value` as JSON text for an error message, cut to kJsonExcerptBytes bytes with "..." after
/// it when it is longer. Invalid UTF-8 in strings is replaced, never thrown about.
std::string JsonExcerpt(const Json& value);

/// `text` cut to kJsonExcerptBytes bytes with "..." after it when it is longer.
std::string TextExcerpt(std::string_view text);

}  // namespace ct
