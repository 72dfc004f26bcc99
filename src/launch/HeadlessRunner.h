#pragma once
// A headless run: a scene played for a number of fixed-length frames with scripted input,
// summed up in a JSON report. Same scene, input and seed give a byte-identical report.

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/scene/Engine.h"
#include "launch/CommandLine.h"

namespace ct {

/// Plays `options.scene` on `engine` (whose scene list is set) and returns the report:
/// {"scene", "frames", "gameTime", "seed", "log": [{level, text, context}],
///  "objects": {name: {"found", "path", "active", "position", "rotation", "fields": {...}}}}.
/// Fails, changing nothing, when the scene or the input script cannot be loaded.
Result<nlohmann::json> RunHeadless(Engine& engine, const HeadlessOptions& options);

}  // namespace ct
