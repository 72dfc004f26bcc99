#pragma once
// Where scenes come from: the build list of names, and a way to build each one.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace ct {

class Engine;
class Scene;

/// The scenes a game can load, in build order. Building a scene never touches the current one.
class SceneCatalog {
 public:
  virtual ~SceneCatalog() = default;
  /// Scene names in build order; a scene's build index is its position here.
  virtual const std::vector<std::string>& BuildList() const = 0;
  /// Builds the scene named `name` completely, or says why it cannot.
  virtual Result<std::unique_ptr<Scene>> Build(Engine& engine, std::string_view name) const = 0;
};

}  // namespace ct
