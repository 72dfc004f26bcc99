#include "engine/assets/CheckAssets.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/FileSceneCatalog.h"

namespace ct {

namespace fs = std::filesystem;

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
      if (auto r = catalog.Value()->Load(engine, name); !r) errors.push_back(r.Message());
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
    if (auto r = library->LoadTemplate(relative); !r) errors.push_back(r.Message());
  }
  for (std::string& loop : library->SelfCopyingTemplates()) errors.push_back(std::move(loop));

  const std::size_t failed = errors.size() - before;
  if (failed == 0) return Success();
  return Error{fmt::format("{} asset file{} failed the check in {}", failed,
                           failed == 1 ? "" : "s", assetsDir.string())};
}

}  // namespace ct
