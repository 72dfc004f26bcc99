#pragma once
// A template: a tree of objects read from a file under assets/templates/, kept as a prototype
// that copies are made from (Instantiate.h). Its objects never run: they are not in a live
// scene.

#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace ct {

class AssetLibrary;

/// A loaded template. Owned by the AssetLibrary that loaded it; valid as long as it.
class Template {
 public:
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  /// The file, relative to assets/ ("templates/Gem.json").
  const std::string& Path() const { return path_; }
  /// The prototype's root object, as the file describes it. Copy it; never change it.
  const SceneObject& Root() const { return *root_; }

 private:
  friend class AssetLibrary;
  Template(std::string path, std::unique_ptr<Scene> scene, SceneObject& root)
      : path_(std::move(path)), scene_(std::move(scene)), root_(&root) {}

  std::string path_;
  std::unique_ptr<Scene> scene_;  // holds the prototype; never made live
  SceneObject* root_;             // owned by scene_
};

}  // namespace ct
