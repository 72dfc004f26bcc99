#include "engine/assets/CheckAssets.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/FileSceneCatalog.h"
#include "engine/assets/Instantiate.h"
#include "engine/render/CoplanarFaces.h"

namespace ct {

namespace fs = std::filesystem;

namespace {

// Faces drawn on top of each other flicker; each pair is one error under the file's name.
void ReportCoplanarFaces(const Scene& scene, const std::string& file,
                         std::vector<std::string>& errors) {
  for (const CoplanarFaces& faces : FindCoplanarFaces(scene)) {
    errors.push_back(fmt::format("{}: {}", file, DescribeCoplanarFaces(faces)));
  }
}

}  // namespace

Result<void> CheckAllAssets(const fs::path& assetsDir, std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  Result<std::unique_ptr<FileSceneCatalog>> catalog = FileSceneCatalog::Open(assetsDir);
  // Without a build list the templates can still be checked.
  std::unique_ptr<AssetLibrary> ownLibrary;
  AssetLibrary* library = nullptr;
  if (catalog) {
    library = &catalog.Value()->Library();
  } else {
    errors.push_back(catalog.Message());
    ownLibrary = std::make_unique<AssetLibrary>(assetsDir);
    library = ownLibrary.get();
  }

  // Scenes are built in an engine of their own, never made live: nothing runs.
  Engine engine;
  if (catalog) {
    for (const std::string& name : catalog.Value()->BuildList()) {
      auto r = catalog.Value()->Load(engine, name);
      if (!r) {
        errors.push_back(r.Message());
      } else {
        ReportCoplanarFaces(*r.Value().scene, FileSceneCatalog::SceneFile(name), errors);
      }
    }
  }

  std::vector<fs::path> templates;
  std::error_code ec;
  const fs::path folder = assetsDir / "templates";
  if (fs::is_directory(folder, ec)) {
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec) && it->path().extension() == ".json") {
        templates.push_back(it->path());
      }
    }
  }
  std::sort(templates.begin(), templates.end());
  for (const fs::path& file : templates) {
    std::string relative = AssetRelativeName(assetsDir, file);
    auto r = library->LoadTemplate(relative);
    if (!r) {
      errors.push_back(r.Message());
      continue;
    }
    // A copy in a scene of its own, which never runs.
    Scene scratch(engine, relative);
    Instantiate(scratch, *r.Value(), Vec3(0), IdentityRotation());
    ReportCoplanarFaces(scratch, relative, errors);
  }
  for (std::string& loop : library->SelfCopyingTemplates()) errors.push_back(std::move(loop));

  // One file may have several problems (faces on top of each other in many places); each
  // message starts with its file's name.
  std::set<std::string_view> files;
  for (std::size_t i = before; i < errors.size(); ++i) {
    const std::string_view e = errors[i];
    files.insert(e.substr(0, e.find(": ")));
  }
  const std::size_t failed = files.size();
  if (failed == 0) return Success();
  return Error{fmt::format("{} asset file{} failed the check in {}", failed,
                           failed == 1 ? "" : "s", assetsDir.string())};
}

}  // namespace ct
