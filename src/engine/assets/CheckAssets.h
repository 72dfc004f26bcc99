#pragma once
// The asset check behind `cubetown --check-assets`.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace ct {

/// Loads every scene of the build list of `assetsDir` and every template file under its
/// templates/ folder (sub-folders included), as the game would, and appends the first error of
/// each file that fails to `errors` (each names file, object path and field), then one error
/// for each loop of templates that can copy themselves without end (a crate that drops a copy
/// of itself when it breaks), and one error for each pair of objects of a scene or template
/// whose box or plane faces lie on top of each other (FindCoplanarFaces). Component types
/// must be registered before. Success when nothing failed; otherwise an error that says how
/// many files failed.
Result<void> CheckAllAssets(const std::filesystem::path& assetsDir,
                            std::vector<std::string>& errors);

}  // namespace ct
