#pragma once
// Reading the text of asset files, with messages that name the file.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace ct {

/// The whole text of `file`; `name` ("scenes/Level.json") names it in the message when the file
/// is missing or cannot be read.
Result<std::string> ReadTextFile(const std::filesystem::path& file, std::string_view name);

}  // namespace ct
