/*
 * Finds the assets folder and turns asset names into file paths and back. The candidate list feeds
 * the search, which takes the first folder holding the build list. Resolving a name checks its
 * text first, then follows links on disk and compares the result with the root.
 */
#include "engine/assets/AssetPaths.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/core/AssetPath.h"

namespace ct {

namespace fs = std::filesystem;

namespace {

fs::path ExecutableDir() {
  std::error_code ec;
  // On failure the result is an empty path, and the caller then leaves out the installed location.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path{} : exe.parent_path();
}

bool HoldsBuildList(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "scenes" / "build.json", ec);
}

// Whether `path` lies inside `root`, component by component (both normalised).
bool IsInside(const fs::path& root, const fs::path& path) {
  // Comparing whole components keeps /a/assets2/x out of /a/assets, which a plain string prefix
  // test would let in.
  auto r = root.begin(), p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    // A trailing separator leaves an empty last component on the root.
    if (r->empty()) continue;
    if (p == path.end() || *r != *p) return false;
  }
  return true;
}

}  // namespace

std::vector<fs::path> AssetsDirCandidates() {
  std::vector<fs::path> candidates;
  if (fs::path exe = ExecutableDir(); !exe.empty()) {
    // An executable at /opt/bin/game gives /opt/share/cubetown/assets.
    candidates.push_back((exe.parent_path() / "share" / "cubetown" / "assets").lexically_normal());
  }
#ifdef CUBETOWN_ASSETS_DIR
  candidates.emplace_back(CUBETOWN_ASSETS_DIR);
#endif
  return candidates;
}

Result<fs::path> FindAssetsDir(const std::vector<fs::path>& candidates) {
  std::string tried;
  for (const fs::path& dir : candidates) {
    if (HoldsBuildList(dir)) return dir;
    tried += fmt::format("{}{}", tried.empty() ? "" : ", ", dir.string());
  }
  if (tried.empty()) tried = "none";
  return Error{fmt::format("no assets folder (one holding scenes/build.json) found; tried: {}", tried)};
}

Result<fs::path> ResolveAssetPath(const fs::path& assetsRoot, std::string_view relative) {
  if (relative.empty()) return Error{"path is empty"};
  if (auto r = CheckAssetPath(relative); !r) return r.GetError();
  const fs::path given{std::string(relative)};
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::absolute(assetsRoot, ec), ec);
  if (ec) return Error{fmt::format("path \"{}\": the assets folder cannot be read", relative)};
  // A missing file still resolves, since only the existing part of the path is looked up; opening
  // it is left to the caller.
  fs::path full = fs::weakly_canonical(root / given, ec);
  if (ec) return Error{fmt::format("path \"{}\" cannot be read", relative)};
  // The root counts as inside itself, so it needs its own test.
  if (!IsInside(root, full) || full == root) {
    return Error{fmt::format("path \"{}\" leaves assets/", relative)};
  }
  return full;
}

std::string AssetRelativeName(const fs::path& assetsRoot, const fs::path& file) {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::absolute(assetsRoot, ec), ec);
  fs::path rel = fs::relative(file, root, ec);
  // Falls back to the path as given, so a message still has a name to show.
  if (ec || rel.empty()) return file.generic_string();
  return rel.generic_string();
}

}  // namespace ct
