#pragma once
// Reading the text of asset files and parsing it as JSON, with messages that say where.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/scene/FieldCodec.h"

namespace ct {

/// The whole text of `file`; `name` ("scenes/Level.json") names it in the message when the file
/// is missing or cannot be read.
Result<std::string> ReadTextFile(const std::filesystem::path& file, std::string_view name);

/// `text` parsed as JSON; a syntax error reads "<name>: malformed JSON at line L, column C:
/// <what went wrong>", lines and columns counted from 1.
Result<Json> ParseJsonText(std::string_view text, std::string_view name);

}  // namespace ct
