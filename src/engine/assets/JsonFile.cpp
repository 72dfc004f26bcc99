/*
 * Tests for a regular file before reading, so that a missing file and a failed read give different
 * messages.
 */
#include "engine/assets/JsonFile.h"

#include <fmt/format.h>

#include "engine/core/FileRead.h"

namespace ct {

Result<std::string> ReadTextFile(const std::filesystem::path& file, std::string_view name) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    return Error{fmt::format("{}: file not found", name)};
  }
  Result<std::string> text = ReadWholeFile(file);
  if (!text) return Error{fmt::format("{}: the file cannot be read", name)};
  return text;
}

}  // namespace ct
