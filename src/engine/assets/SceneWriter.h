#pragma once
// Writing a scene back to a scene file.

#include <filesystem>
#include <string>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Result.h"
#include "engine/scene/Scene.h"

namespace ct {

/// The scene-file text of `scene`. Every object is written out in full (copies of templates
/// as plain objects); keys at their default (tag "Untagged", layer 0, active, zero position,
/// no rotation, unit scale) and fields equal to their class's default are left out. A
/// reference is written as "#id" when `ids` gives its object an id, as its path otherwise, and
/// as "#refN" (with the id added to the object) when its path would name more than one object.
/// Loading the text gives the same scene, and writing that one gives the same text.
std::string WriteSceneText(const Scene& scene, const ObjectIds* ids = nullptr);

/// Writes WriteSceneText(scene, ids) to `file`, replacing any old file only once the new one is
/// complete on disk.
Result<void> SaveSceneFile(const Scene& scene, const std::filesystem::path& file,
                           const ObjectIds* ids = nullptr);

/// JSON text in the layout of saved scene files: two-space indents, a value on one line when
/// it fits in 100 columns, floats in the shortest form that reads back to the same float.
std::string FormatAssetJson(const nlohmann::ordered_json& value);

}  // namespace ct
