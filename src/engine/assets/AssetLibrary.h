#pragma once
// Reading scene and template files from the assets folder, and the cache of loaded templates.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/SlotTable.h"
#include "engine/assets/Template.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace ct {

/// The ids a scene file gave its objects ("id": "platform1"), by object id.
using ObjectIds = std::map<SlotId, std::string>;

/// A scene read from a file, complete but not yet live, with the ids its file gave objects
/// (so that a save can keep them).
struct LoadedScene {
  std::unique_ptr<Scene> scene;
  ObjectIds ids;
};

/// Reads scene and template files under one assets folder and keeps every template it has
/// loaded. Main thread only.
class AssetLibrary {
 public:
  /// A library reading from `assetsRoot` (the folder holding scenes/ and templates/).
  explicit AssetLibrary(std::filesystem::path assetsRoot);
  ~AssetLibrary();
  AssetLibrary(const AssetLibrary&) = delete;
  AssetLibrary& operator=(const AssetLibrary&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  /// Builds the scene in `file` (relative to assets/, "scenes/Level.json") as a new scene of
  /// `engine` named `sceneName`, not yet live. Everything is checked before the scene is
  /// returned; on the first error nothing is returned and the message names file, object
  /// path and field.
  Result<LoadedScene> LoadScene(Engine& engine, std::string_view file, std::string sceneName,
                                int buildIndex = -1);
  /// As LoadScene, from `text`; `file` names it in messages (and nothing is read from it).
  Result<LoadedScene> LoadSceneText(Engine& engine, std::string_view text, std::string_view file,
                                    std::string sceneName, int buildIndex = -1);

  /// The template in `path` (relative to assets/), loaded on first use and kept. The pointer
  /// is valid as long as this library. A path that leaves assets/, a missing or broken file and
  /// a template that contains itself are errors. `usedBy` ("scenes/Level.json: Level/Gem7")
  /// says where the template is named, for the message.
  Result<const Template*> LoadTemplate(std::string_view path, std::string_view usedBy = {});
  /// Success when `path` names a template that loads, or one being loaded right now (a
  /// template may name itself in a field, to be copied later); otherwise why not.
  Result<void> CheckTemplate(std::string_view path, std::string_view usedBy = {});
  /// One message for each loop of templates found so far that can copy themselves without
  /// end: a template naming itself in a field that copies it (a crate that drops a crate when
  /// it breaks), directly or through other templates it names or contains. Empty when none.
  std::vector<std::string> SelfCopyingTemplates() const;

  /// Whether the template at `path` (relative to assets/, as "templates/Crate.json") has been
  /// loaded into this library.
  bool Loaded(std::string_view path) const { return templates_.find(path) != templates_.end(); }
  /// Drops every loaded template, so that the next use reads its file again. Pointers from
  /// LoadTemplate become invalid.
  void ForgetTemplates();

 private:
  std::filesystem::path root_;
  // Prototypes live in scenes of their own engine, which nothing ever runs.
  std::unique_ptr<Engine> workshop_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  // Paths as written in files, for the ones that differ from the normalised key.
  std::map<std::string, const Template*, std::less<>> aliases_;
  // Templates being loaded, outermost first, for telling a template that contains itself.
  std::vector<std::string> loading_;
  // The templates each loaded template names in its fields or contains, by file.
  std::map<std::string, std::set<std::string>, std::less<>> uses_;

  Result<const Template*> LoadTemplateFile(std::string_view path, std::string_view usedBy);
  // Notes that the template being loaded (if any) names or contains the template `key`.
  void NoteUse(const std::string& key);
};

}  // namespace ct
