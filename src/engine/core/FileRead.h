#pragma once
// Reading a whole file into memory.

#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace ct {

/// The bytes of `file`. On failure the error's message is the system's reason alone
/// ("No such file or directory"), for the caller to put after the file and what it was for.
Result<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace ct
