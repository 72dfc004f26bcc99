#pragma once
// Checks on asset paths named in scene data: relative, inside the assets folder.

#include <string_view>

#include "engine/core/Result.h"

namespace ct {

/// Success when `path` is a relative path that stays inside the assets folder ("sounds/gem.wav")
/// as written: not absolute, no drive, no ".." that climbs above it. Otherwise an error that starts with the
/// path in quotes and says why. An empty path is allowed (it names nothing). This is the one
/// rule for paths in data; ResolveAssetPath adds the check of links on disk.
Result<void> CheckAssetPath(std::string_view path);

}  // namespace ct
