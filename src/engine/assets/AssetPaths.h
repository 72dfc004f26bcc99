#pragma once
// Where the assets folder is, and how paths named in scene data are checked against it.

#include <filesystem>
#include <string_view>

#include "engine/core/Result.h"

namespace ct {

/// The assets folder used when the game is given none: the folder the build names in
/// CUBETOWN_ASSETS_DIR if it defines one, otherwise the first folder called "assets" holding
/// scenes/build.json beside the executable or beside one of the folders above it. Empty when
/// there is none.
std::filesystem::path DefaultAssetsDir();

/// The file that `relative` ("templates/Gem.json", relative to the assets folder) names under
/// `assetsRoot`, as an absolute, normalised path. Fails, saying why, when the path is empty,
/// absolute, or leads outside the assets folder (through ".." or a link). The message starts
/// with the path in quotes, so callers can put the file and object in front of it.
Result<std::filesystem::path> ResolveAssetPath(const std::filesystem::path& assetsRoot,
                                               std::string_view relative);

/// `file` relative to `assetsRoot` with '/' separators ("scenes/Level.json"), for messages.
std::string AssetRelativeName(const std::filesystem::path& assetsRoot,
                              const std::filesystem::path& file);

}  // namespace ct
