/*
 * Checks a path purely as text, without touching the disk, treating both slash kinds as separators
 * on every platform.
 */
#include "engine/core/AssetPath.h"

#include <fmt/format.h>

namespace ct {

Result<void> CheckAssetPath(std::string_view path) {
  if (path.empty()) return Success();
  if (path.front() == '/' || path.front() == '\\' || path.find(':') != std::string_view::npos) {
    return Error{fmt::format("path \"{}\" must be relative to assets/", path)};
  }
  // Walk the components: a ".." that climbs above the assets folder leaves it.
  int depth = 0;
  std::size_t start = 0;
  // Tracks depth per component: "a/../b" goes 1, 0, 1 and passes, while "a/../../b" reaches -1 and
  // fails at once.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (--depth < 0) return Error{fmt::format("path \"{}\" leaves assets/", path)};
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return Success();
}

}  // namespace ct
