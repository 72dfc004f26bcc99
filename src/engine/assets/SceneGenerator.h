#pragma once
// Large scene files made in code, for load-time benchmarks and tests at scale.

#include <string>
#include <vector>

#include "engine/scene/FieldCodec.h"

namespace ct {

/// What GenerateSceneText makes.
struct GeneratedSceneSettings {
  /// Objects in the scene, group roots included.
  int objectCount = 2000;
  /// Every `groupSize`-th object is a root; the ones after it are its children.
  int groupSize = 20;
  /// The component entries every object gets, as in a scene file ({"Type": {fields}}). A string
  /// field value "$group" becomes the path of the object's group root (a reference).
  std::vector<Json> components;
};

/// The text of a scene file with `settings.objectCount` objects named "Group<g>" and
/// "Item<i>", each with its own position and turn and the given components.
std::string GenerateSceneText(const GeneratedSceneSettings& settings);

}  // namespace ct
