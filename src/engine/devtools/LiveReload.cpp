/*
 * Takes the batch of saved files from the watcher at the end of a frame and sorts it by folder and
 * extension. Textures and sounds go straight to their systems, while scenes and templates are
 * collected and handled together in ApplySceneFiles. Failures gather in a map local to the batch
 * and move into errors_ last, so a file's old message gives way to the new outcome. A scene is
 * built completely before it replaces the running one, so a file that fails to load leaves the
 * game as it was.
 */
#include "engine/devtools/LiveReload.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/FileSceneCatalog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/FileWatcher.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace ct {

namespace {

bool Under(const std::string& path, std::string_view folder, std::string_view extension) {
  return path.starts_with(folder) && path.ends_with(extension);
}

std::string Joined(const std::vector<std::string>& files) {
  std::string out;
  for (const std::string& f : files) out += (out.empty() ? "" : ", ") + f;
  return out;
}

}  // namespace

Result<std::unique_ptr<LiveReload>> LiveReload::Start(Engine& engine, std::filesystem::path assetRoot) {
  auto watcher = FileWatcher::Open(std::move(assetRoot));
  if (!watcher) return watcher.GetError();
  // The constructor is private, which std::make_unique cannot reach, so the object is created with
  // new and wrapped at once.
  return std::unique_ptr<LiveReload>(new LiveReload(engine, std::move(watcher.Value())));
}

LiveReload::LiveReload(Engine& engine, std::unique_ptr<FileWatcher> watcher)
    : engine_(engine), watcher_(std::move(watcher)) {}

// Defined here because the header just forward-declares FileWatcher, and unique_ptr needs the
// complete type to delete it.
LiveReload::~LiveReload() = default;

LiveReload* LiveReload::Of(const Engine& engine) { return engine.GetSystem<LiveReload>(); }

std::vector<std::string> LiveReload::Errors() const {
  std::vector<std::string> out;
  for (const auto& [file, message] : errors_) out.push_back(message);
  return out;
}

void LiveReload::OnFrameEnd() {
  std::vector<std::string> files = watcher_->TakeChanges();
  if (!files.empty()) Apply(files);
}

void LiveReload::Apply(const std::vector<std::string>& files) {
  std::vector<std::string> scenes, templates;
  std::map<std::string, std::string> errors;
  for (const std::string& file : files) {
    if (file == kBuildListFile) {
      Log::Warning(fmt::format("{} was saved: the build list is read at start, so restart the game to use it", file));
    } else if (Under(file, "scenes/", ".json")) {
      scenes.push_back(file);
    } else if (Under(file, "templates/", ".json")) {
      templates.push_back(file);
    } else if (Under(file, "textures/", ".png")) {
      // Without a render system the save is passed over with no error; sounds below work the same
      // way without an audio system.
      if (RenderSystem* render = RenderSystem::Of(engine_)) {
        if (auto r = render->ReloadTexture(file); !r) errors[file] = r.Message();
      }
    } else if (Under(file, "sounds/", ".wav")) {
      if (AudioSystem* audio = AudioSystem::Of(engine_)) {
        if (auto r = audio->ReloadClip(file); !r) errors[file] = r.Message();
      }
    }
  }
  // Runs once for the whole batch, so a scene and its templates saved together lead to one reload,
  // not several.
  if (!scenes.empty() || !templates.empty()) ApplySceneFiles(scenes, templates, errors);
  // A file saved again replaces its old complaint, with a new one or none.
  for (const std::string& file : files) errors_.erase(file);
  for (auto& [file, message] : errors) {
    Log::Error(message);
    errors_[file] = std::move(message);
  }
}

void LiveReload::ApplySceneFiles(const std::vector<std::string>& scenes, const std::vector<std::string>& templates,
                                 std::map<std::string, std::string>& errors) {
  FileSceneCatalog* catalog = FileCatalogOf(engine_);
  if (!catalog) return;
  // A copy, since the name is still needed for the log after ReplaceScene has swapped the scene
  // out.
  const std::string current = engine_.CurrentScene().Name();
  const std::string currentFile = FileSceneCatalog::SceneFile(current);
  const auto& list = catalog->BuildList();
  const bool inList = std::find(list.begin(), list.end(), current) != list.end();
  std::vector<std::string> changed = scenes;
  changed.insert(changed.end(), templates.begin(), templates.end());

  // The current scene, read afresh with every template it uses.
  std::unique_ptr<AssetLibrary> fresh;
  if (inList) {
    // Built even when the saved files may not concern this scene: the fresh library is what tells
    // which templates it uses.
    Result<FreshScene> built = catalog->BuildFresh(engine_, current);
    if (!built) {
      // The complaint belongs to the saved file it names (the first one, for a chain).
      auto named = std::find_if(changed.begin(), changed.end(),
                                [&](const std::string& f) { return built.Message().starts_with(f + ":"); });
      // front() needs a non-empty list, which holds because Apply calls this with at least one
      // scene or template. Returning below also leaves the catalog's library as it was and the
      // rest of the batch unchecked.
      const std::string& file = named != changed.end() ? *named : changed.front();
      errors[file] = fmt::format("Kept the running scene \"{}\": {}", current, built.Message());
      return;
    }
    // Must be worked out before the library is moved out of `built` on the way to `fresh`.
    const bool uses = std::find(scenes.begin(), scenes.end(), currentFile) != scenes.end() ||
                      std::any_of(templates.begin(), templates.end(),
                                  [&](const std::string& t) { return built->library->Loaded(t); });
    fresh = std::move(built->library);
    if (uses) {
      // Everything the scene reads loads now, whatever was said about it before.
      std::erase_if(errors_, [&](const auto& e) { return e.first == currentFile || fresh->Loaded(e.first); });
      engine_.ReplaceScene(std::move(built->scene));
      ++sceneReloads_;
      Log::Info(fmt::format("Reloaded scene \"{}\" after saving {}", current, Joined(changed)));
    }
  } else {
    // A current scene outside the build list is not rebuilt, but the template check below still
    // needs a library to load into.
    fresh = std::make_unique<AssetLibrary>(watcher_->Root());
  }

  // Templates the scene does not use now may still be copied while it runs: they must load too.
  bool allLoad = true;
  for (const std::string& t : templates) {
    if (auto r = fresh->LoadTemplate(t); !r) {
      errors[t] = r.Message();
      allLoad = false;
    }
  }
  // Other scenes are only checked; they take effect when they are next loaded.
  for (const std::string& s : scenes) {
    // A current scene outside the build list is not skipped, so it gets the error about the list
    // below.
    if (s == currentFile && inList) continue;
    // 12 is the length of "scenes/" (7) plus ".json" (5): "scenes/level1.json" has 18 characters,
    // so 6 are taken from position 7, giving "level1".
    const std::string name = s.substr(std::string_view("scenes/").size(), s.size() - 12);
    if (std::find(list.begin(), list.end(), name) == list.end()) {
      errors[s] = fmt::format("{}: scene \"{}\" is not in the build list ({})", s, name, kBuildListFile);
      continue;
    }
    // The scene built here is dropped at once; just the error matters.
    if (auto r = catalog->BuildFresh(engine_, name); !r) errors[s] = r.Message();
  }
  // Later copies of templates come from the files as saved, once they all load.
  if (allLoad) catalog->UseLibrary(std::move(fresh));
}

}  // namespace ct
