#include "engine/assets/JsonFile.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>


namespace ct {

Result<std::string> ReadTextFile(const std::filesystem::path& file, std::string_view name) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    return Error{fmt::format("{}: file not found", name)};
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) return Error{fmt::format("{}: the file cannot be read", name)};
  return text.str();
}

}  // namespace ct
