#pragma once
// Checks on asset paths named in scene data: relative, inside the assets folder.

#include <string_view>

#include "engine/core/Result.h"

namespace ct {

/// Success when `path` is a relative path that stays inside the assets folder ("sounds/gem.wav");
/// otherwise an error that says why. An empty path is allowed (it names nothing).
Result<void> CheckAssetPath(std::string_view path);

}  // namespace ct
