#pragma once
// The scenes of the game as files: the build list in assets/scenes/build.json, and each scene
// in assets/scenes/<name>.json.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ReferenceCodecs.h"
#include "engine/scene/SceneCatalog.h"

namespace ct {

/// Where the build list lives, relative to the assets folder.
inline constexpr std::string_view kBuildListFile = "scenes/build.json";

/// A scene built from the files as they are now, with the library that read it.
struct FreshScene {
  std::unique_ptr<AssetLibrary> library;
  std::unique_ptr<Scene> scene;
};

/// A scene catalog reading the files under one assets folder. Owns the AssetLibrary (and so
/// the template cache) that its scenes and their components load templates from.
class FileSceneCatalog final : public SceneCatalog {
 public:
  /// Reads the build list of `assetsRoot` ({"scenes": ["Splash", "MainMenu", ...]}). A missing
  /// or malformed list, a name given twice, or a name whose file would leave assets/ is an
  /// error naming the list's file.
  static Result<std::unique_ptr<FileSceneCatalog>> Open(std::filesystem::path assetsRoot);

  const std::vector<std::string>& BuildList() const override { return names_; }
  /// Builds the scene `name` of the build list from its file, complete and not yet live.
  Result<std::unique_ptr<Scene>> Build(Engine& engine, std::string_view name) const override;
  /// As Build, also giving the ids the file gave objects (for SaveSceneFile).
  Result<LoadedScene> Load(Engine& engine, std::string_view name) const;

  /// As Build, but every template is read again from its file, by a library of its own; this
  /// catalog's library and its cache stay as they are.
  Result<FreshScene> BuildFresh(Engine& engine, std::string_view name) const;
  /// Reads scenes and templates with `library` (one from BuildFresh) from now on. Templates
  /// handed out by the old library become invalid.
  void UseLibrary(std::unique_ptr<AssetLibrary> library) { library_ = std::move(library); }

  /// The file of scene `name`, relative to assets/ ("scenes/MainMenu.json").
  static std::string SceneFile(std::string_view name);
  /// The library the scenes are read with. Loading templates fills its cache, which is why a
  /// const catalog hands it out for change.
  AssetLibrary& Library() const { return *library_; }

 private:
  FileSceneCatalog(std::unique_ptr<AssetLibrary> library, std::vector<std::string> names)
      : library_(std::move(library)), names_(std::move(names)) {}

  std::unique_ptr<AssetLibrary> library_;
  std::vector<std::string> names_;
};

/// The file catalog `engine` was given, or null when its scenes come from somewhere else.
FileSceneCatalog* FileCatalogOf(const Engine& engine);

/// The template `ref` names, through the file catalog of `engine` (loaded once, then kept).
/// Valid as long as the catalog. An error when the engine has no file catalog, when the
/// reference is empty, or when the template cannot be loaded.
Result<const Template*> LoadTemplate(const Engine& engine, const TemplateRef& ref);

}  // namespace ct
