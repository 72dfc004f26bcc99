#pragma once
// Live reload for level designers: files saved under assets/ while the game runs take effect at
// the end of the frame. A scene or template file that loads replaces the current scene with a
// fresh load of it; one that does not is reported, and the running scene stays as it is.
// Textures and sounds in use are read again.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/scene/EngineSystem.h"

namespace ct {

class Engine;
class FileWatcher;

/// Watches the assets folder of the engine's scene files. Owned by the Engine; add it after
/// the render and sound systems.
class LiveReload final : public EngineSystem {
 public:
  /// Starts watching `assetRoot`, the folder the engine's scene catalog reads. Fails when the
  /// folder cannot be watched.
  static Result<std::unique_ptr<LiveReload>> Start(Engine& engine, std::filesystem::path assetRoot);
  ~LiveReload() override;

  /// The engine's live reload, or null when it has none.
  static LiveReload* Of(const Engine& engine);

  /// Why saved files did not take effect, one message per file (naming it, the object path and
  /// the field), in file order. A file's message goes when it is saved again and takes effect
  /// (or loads as part of the reloaded scene), or when they are dismissed.
  std::vector<std::string> Errors() const;
  void DismissErrors() { errors_.clear(); }
  /// How many times the current scene has been replaced by a reload.
  int SceneReloads() const { return sceneReloads_; }

  /// Takes the files saved since the last frame and applies them.
  void OnFrameEnd() override;

  /// Applies saves of `files` (relative to assets/, '/' between folders) now: what the end of
  /// a frame does with the files the watcher saw.
  void Apply(const std::vector<std::string>& files);

 private:
  LiveReload(Engine& engine, std::unique_ptr<FileWatcher> watcher);
  /// Reloads the current scene when `scene` is its file or a template it uses changed;
  /// checks the other changed files. Adds what went wrong to `errors`.
  void ApplySceneFiles(const std::vector<std::string>& scenes, const std::vector<std::string>& templates,
                       std::map<std::string, std::string>& errors);

  Engine& engine_;  // the owner
  std::unique_ptr<FileWatcher> watcher_;
  std::map<std::string, std::string> errors_;  // by file, relative to assets/
  int sceneReloads_ = 0;
};

}  // namespace ct
