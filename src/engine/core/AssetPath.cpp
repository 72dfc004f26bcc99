#include "engine/core/AssetPath.h"

#include <fmt/format.h>

namespace ct {

Result<void> CheckAssetPath(std::string_view path) {
  if (path.empty()) return Success();
  if (path.front() == '/' || path.front() == '\\' || path.find(':') != std::string_view::npos) {
    return Error{fmt::format("asset path \"{}\" must be relative to assets/", path)};
  }
  // Walk the components: ".." anywhere could climb out of the folder.
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") {
      return Error{fmt::format("asset path \"{}\" leaves assets/", path)};
    }
    start = end + 1;
  }
  return Success();
}

}  // namespace ct
