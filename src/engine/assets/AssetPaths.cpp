#include "engine/assets/AssetPaths.h"

#include <fmt/format.h>

#include <system_error>

namespace ct {

namespace fs = std::filesystem;

namespace {

fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path{} : exe.parent_path();
}

bool HoldsBuildList(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "scenes" / "build.json", ec);
}

// Whether `path` lies inside `root`, component by component (both normalised).
bool IsInside(const fs::path& root, const fs::path& path) {
  auto r = root.begin(), p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    // A trailing separator leaves an empty last component on the root.
    if (r->empty()) continue;
    if (p == path.end() || *r != *p) return false;
  }
  return true;
}

}  // namespace

fs::path DefaultAssetsDir() {
#ifdef CUBETOWN_ASSETS_DIR
  if (HoldsBuildList(CUBETOWN_ASSETS_DIR)) return fs::path(CUBETOWN_ASSETS_DIR);
#endif
  for (fs::path dir = ExecutableDir(); !dir.empty(); dir = dir.parent_path()) {
    if (HoldsBuildList(dir / "assets")) return dir / "assets";
    if (dir == dir.root_path()) break;
  }
  return {};
}

Result<fs::path> ResolveAssetPath(const fs::path& assetsRoot, std::string_view relative) {
  if (relative.empty()) return Error{"path is empty"};
  fs::path given{std::string(relative)};
  if (given.is_absolute() || given.has_root_name() || given.has_root_directory() ||
      relative.front() == '\\' || relative.find(':') != std::string_view::npos) {
    return Error{fmt::format("path \"{}\" must be relative to assets/", relative)};
  }
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::absolute(assetsRoot, ec), ec);
  if (ec) return Error{fmt::format("path \"{}\": the assets folder cannot be read", relative)};
  fs::path full = fs::weakly_canonical(root / given, ec);
  if (ec) return Error{fmt::format("path \"{}\" cannot be read", relative)};
  if (!IsInside(root, full) || full == root) {
    return Error{fmt::format("path \"{}\" leaves assets/", relative)};
  }
  return full;
}

std::string AssetRelativeName(const fs::path& assetsRoot, const fs::path& file) {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::absolute(assetsRoot, ec), ec);
  fs::path rel = fs::relative(file, root, ec);
  if (ec || rel.empty()) return file.generic_string();
  return rel.generic_string();
}

}  // namespace ct
