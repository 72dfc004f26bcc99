#include "engine/assets/JsonFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/TextPlace.h"

namespace ct {

namespace {

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 3, column 5:
// syntax error ..."; the part after the position is what went wrong.
std::string ParseProblem(const Json::parse_error& e) {
  std::string_view what = e.what();
  std::size_t column = what.find("column ");
  std::size_t colon = column == std::string_view::npos ? what.find(": ") : what.find(": ", column);
  if (colon == std::string_view::npos) return std::string(what);
  return std::string(what.substr(colon + 2));
}

}  // namespace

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

Result<Json> ParseJsonText(std::string_view text, std::string_view name) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    return Error{fmt::format("{}: malformed JSON at {}: {}", name, TextPlace(text, e.byte),
                             ParseProblem(e))};
  }
}

}  // namespace ct
