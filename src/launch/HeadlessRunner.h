#pragma once
// A headless run: a scene played for a number of fixed-length frames with scripted input, or a
// replay played frame by frame, summed up in a JSON report. Same scene, input and seed give a
// byte-identical report, and so does a replay of a recorded run.

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/scene/Engine.h"
#include "launch/CommandLine.h"
#include "launch/Replay.h"

namespace ct {

/// Plays `options.scene` at `options.level` on `engine` (whose scene list is set) and returns
/// the report:
/// {"scene", "frames", "gameTime", "seed", "log": [{level, text, context}],
///  "objects": {name: {"found", "path", "active", "position", "rotation", "fields": {...}}}}.
/// With `options.recordFile` it also writes a replay of the run there, naming `adsSwitch` (the
/// advert switch the engine was made with). Fails, changing nothing, when the scene or the
/// input script cannot be loaded.
Result<nlohmann::json> RunHeadless(Engine& engine, const HeadlessOptions& options,
                                   std::string_view adsSwitch = {});

/// Plays `replay` on `engine`, which was made with the replay's seed, advert switch and stored
/// values: its scene at its level, then each frame with its length and input. The report lists
/// what `options` watches; the rest of `options` other than recordFile is not read. Gives the
/// same report as the run that was recorded.
Result<nlohmann::json> ReplayHeadless(Engine& engine, const Replay& replay, const HeadlessOptions& options);

/// The report of the run `engine` has played so far with `seed`: `log` holds the lines written
/// since just before its scene loaded, and the objects and fields come from `options`.
Result<nlohmann::json> RunReport(Engine& engine, const HeadlessOptions& options, uint64_t seed,
                                 const LogCapture& log);

}  // namespace ct
