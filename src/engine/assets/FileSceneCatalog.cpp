/*
 * Reads the list of scene names once, checks it in full, then builds scenes from their files on
 * request. Build goes through Load and the catalog's own library, so templates read for one scene
 * are there for the next. BuildFresh reads through a new library and hands it over with the scene;
 * the caller can then pass it to UseLibrary. LoadTemplate reaches the current library from an
 * engine, so its pointers end with that library.
 */
#include "engine/assets/FileSceneCatalog.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/JsonParse.h"

namespace ct {

namespace fs = std::filesystem;

Result<std::unique_ptr<FileSceneCatalog>> FileSceneCatalog::Open(fs::path assetsRoot) {
  const std::string list(kBuildListFile);
  fs::path file = assetsRoot / list;
  std::error_code ec;
  // The overload with an error code reports a failed lookup as false instead of throwing.
  if (!fs::is_regular_file(file, ec)) {
    return Error{fmt::format("{}: file not found in {}", list, assetsRoot.string())};
  }
  Result<std::string> text = ReadTextFile(file, list);
  if (!text) return text.GetError();
  Result<Json> parsed = ParseJson(text.Value(), list);
  if (!parsed) return parsed.GetError();
  const Json& doc = parsed.Value();
  // One test below covers a wrong kind of document, a missing key and a value that is no array.
  // Its order matters: `scenes` may be dereferenced only once it is known not to be end().
  auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
  if (!doc.is_object() || scenes == doc.end() || !scenes->is_array()) {
    return Error{fmt::format("{}: expected {{\"scenes\": [names in build order]}}", list)};
  }
  for (const auto& [key, value] : doc.items()) {
    if (key != "scenes") return Error{fmt::format("{}: unknown key \"{}\"", list, key)};
  }
  std::vector<std::string> names;
  for (std::size_t i = 0; i < scenes->size(); ++i) {
    const Json& entry = (*scenes)[i];
    if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
      return Error{fmt::format("{}: scenes entry {}: expected a scene name, got {}", list, i,
                               entry.is_string() ? "an empty string" : JsonKindName(entry))};
    }
    const std::string& name = entry.get_ref<const std::string&>();
    // Load passes on the position of a name in this list, so a name must have one position only.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      return Error{fmt::format("{}: scene \"{}\" is listed twice", list, name)};
    }
    // The name goes into the path as it stands: "../../x" would give "scenes/../../x.json". Only
    // the check counts here; the resolved path is dropped.
    if (auto r = ResolveAssetPath(assetsRoot, SceneFile(name)); !r) {
      return Error{fmt::format("{}: scene \"{}\": {}", list, name, r.Message())};
    }
    names.push_back(name);
  }
  // assetsRoot is moved from here and must not be read afterwards.
  auto library = std::make_unique<AssetLibrary>(std::move(assetsRoot));
  // The constructor is private, out of reach of make_unique, hence the plain new.
  return std::unique_ptr<FileSceneCatalog>(
      new FileSceneCatalog(std::move(library), std::move(names)));
}

std::string FileSceneCatalog::SceneFile(std::string_view name) {
  return fmt::format("scenes/{}.json", name);
}

// The index passed on is the position in the build list: with ["Splash", "MainMenu"], "MainMenu"
// loads with index 1.
Result<LoadedScene> FileSceneCatalog::Load(Engine& engine, std::string_view name) const {
  auto it = std::find(names_.begin(), names_.end(), name);
  if (it == names_.end()) return Error{fmt::format("Scene \"{}\" is not in the build list", name)};
  return library_->LoadScene(engine, SceneFile(name), *it, int(it - names_.begin()));
}

Result<std::unique_ptr<Scene>> FileSceneCatalog::Build(Engine& engine,
                                                       std::string_view name) const {
  Result<LoadedScene> loaded = Load(engine, name);
  if (!loaded) return loaded.GetError();
  return std::move(loaded.Value().scene);
}

Result<FreshScene> FileSceneCatalog::BuildFresh(Engine& engine, std::string_view name) const {
  auto it = std::find(names_.begin(), names_.end(), name);
  if (it == names_.end()) return Error{fmt::format("Scene \"{}\" is not in the build list", name)};
  auto library = std::make_unique<AssetLibrary>(library_->Root());
  Result<LoadedScene> loaded = library->LoadScene(engine, SceneFile(name), *it, int(it - names_.begin()));
  if (!loaded) return loaded.GetError();
  // FreshScene declares the library before the scene, so when both are dropped together the scene
  // goes first, while the library that read it still exists.
  return FreshScene{std::move(library), std::move(loaded.Value().scene)};
}

FileSceneCatalog* FileCatalogOf(const Engine& engine) {
  // The cast gives null both for an engine without a catalog and for a catalog of another class;
  // LoadTemplate turns either into an error.
  return const_cast<FileSceneCatalog*>(dynamic_cast<const FileSceneCatalog*>(engine.Catalog()));
}

Result<const Template*> LoadTemplate(const Engine& engine, const TemplateRef& ref) {
  if (ref.Empty()) return Error{"an empty template reference names no template"};
  FileSceneCatalog* catalog = FileCatalogOf(engine);
  if (!catalog) {
    return Error{fmt::format("template \"{}\": the engine has no scene files to load it from",
                             ref.path)};
  }
  return catalog->Library().LoadTemplate(ref.path);
}

}  // namespace ct

