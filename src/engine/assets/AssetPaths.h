#pragma once
// Where the assets folder is, and how paths named in scene data are checked against it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace ct {

/// Where the game looks for its assets folder when it is given none, in order: where an
/// installed game keeps them (share/cubetown/assets beside the bin/ folder of the executable),
/// then the source tree's folder a development build was made from.
std::vector<std::filesystem::path> AssetsDirCandidates();

/// The first of `candidates` that is an assets folder (it holds scenes/build.json). Fails,
/// naming every folder tried, when none is.
Result<std::filesystem::path> FindAssetsDir(
    const std::vector<std::filesystem::path>& candidates = AssetsDirCandidates());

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
