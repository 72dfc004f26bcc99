/*
 * Plays a scene without a window for a set number of frames and sums the run up as JSON.
 * RunHeadless and ReplayHeadless differ in where input and frame lengths come from: each adds its
 * input sources to the engine, prepares a Replay header and hands over to Play. Play seeds, loads,
 * steps the frames, saves a recording if asked and ends in RunReport. The level travels through
 * the static MainMenu::currentLvl, so it has to be set before the header is taken and before the
 * scene loads.
 */
#include "launch/HeadlessRunner.h"

#include <fmt/format.h>

#include "bot/AutoPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/RecordedInput.h"
#include "engine/input/ScriptedInput.h"
#include "front_end/MainMenu.h"

namespace ct {

namespace {

using Json = nlohmann::json;

/// Names referenced objects by their scene path, as scene files do.
class PathReferences final : public FieldWriteContext {
 public:
  std::string ReferenceTo(const SceneObject& object) const override { return object.Path(); }
};

// The path wins, so an object whose name equals another object's path is not picked by mistake.
SceneObject* FindWatched(Scene& scene, const std::string& nameOrPath) {
  if (SceneObject* byPath = scene.FindByPath(nameOrPath)) return byPath;
  return scene.FindObject(nameOrPath, true);
}

// A missing object gives just "found": false, so a caller can tell it from one standing at the
// origin.
Json ReportObject(SceneObject* o) {
  if (!o) return {{"found", false}};
  Vec3 p = o->transform.Position();
  Vec3 e = o->transform.EulerAngles();
  return {{"found", true},
          {"path", o->Path()},
          {"active", o->ActiveInScene()},
          {"position", {p.x, p.y, p.z}},
          {"rotation", {e.x, e.y, e.z}}};
}

// A missing object or component gives null, since either may be absent at the end of a run. A
// field that the component's type lacks is an error, as it can only be a mistyped option.
Result<Json> ReportField(SceneObject* o, const WatchedField& w) {
  if (!o) return Json(nullptr);
  for (const auto& c : o->Components()) {
    if (c->Type().Name() != w.component) continue;
    const FieldInfo* f = c->Type().FindField(w.field);
    if (!f) return Error{fmt::format("--field {}:{}.{}: {} has no field \"{}\"", w.object,
                                     w.component, w.field, w.component, w.field)};
    PathReferences refs;
    return f->write(*c, refs);
  }
  return Json(nullptr);
}

// Loads `scene` at `level` and plays `frames` frames, frame f (from 0) lasting seconds(f);
// writes a replay of them to `options.recordFile` when it is set.
template <class Seconds>
Result<Json> Play(Engine& engine, const HeadlessOptions& options, Replay record, int frames,
                  const Seconds& seconds) {
  // Seed and level are set before the load, so that code running while the scene loads already
  // sees them.
  engine.GetRandom().Seed(record.seed);
  MainMenu::currentLvl = record.level;

  // Opened before the load, so lines logged while loading reach the report.
  LogCapture log;
  if (auto r = engine.LoadSceneNow(record.scene); !r) return r.GetError();
  const bool recording = !options.recordFile.empty();
  if (recording) record.frames.reserve(std::size_t(frames));
  // A quit request ends the run early. The recording then holds just the frames that ran, and the
  // report gives the engine's own frame count.
  for (int f = 0; f < frames && !engine.QuitRequested(); ++f) {
    const float s = seconds(f);
    engine.Frame(s);
    // Taken after the frame has run, because the input it used is read back from the engine.
    if (recording) record.frames.push_back(RecordFrame(engine, s));
  }
  if (recording) {
    if (auto r = SaveReplay(record, options.recordFile); !r) return r.GetError();
  }
  return RunReport(engine, options, record.seed, log);
}

}  // namespace

Result<Json> RunHeadless(Engine& engine, const HeadlessOptions& options, std::string_view adsSwitch) {
  if (!options.inputFile.empty()) {
    auto script = ScriptedInput::Load(options.inputFile);
    if (!script) return script.GetError();
    engine.GetInput().AddSource(std::make_unique<ScriptedInput>(std::move(script.Value())));
  }
  if (options.bot) engine.GetInput().AddSource(std::make_unique<AutoPlayer>(engine));
  // StartReplay copies the level from this static. With options.level 3, the record gets level 3
  // and Play sets 3 again before loading.
  MainMenu::currentLvl = options.level;
  Replay record = StartReplay(engine, options.scene, options.seed, adsSwitch, options.bot);
  return Play(engine, options, std::move(record), options.frames, [&](int) { return options.frameSeconds; });
}

Result<Json> ReplayHeadless(Engine& engine, const Replay& replay, const HeadlessOptions& options) {
  std::vector<InputSample> input;
  input.reserve(replay.frames.size());
  for (const ReplayFrame& frame : replay.frames) input.push_back(frame.input);
  engine.GetInput().AddSource(std::make_unique<RecordedInput>(std::move(input)));
  // The recorded frames already contain the bot's input, so a steering bot would add its own on
  // top.
  if (replay.bot) engine.GetInput().AddSource(std::make_unique<AutoPlayer>(engine, AutoPlayer::Steering::Off));
  Replay record = replay;
  // The copy keeps the header; Play fills in the frames again if this run is itself recorded.
  record.frames.clear();
  return Play(engine, options, std::move(record), int(replay.frames.size()),
              [&](int f) { return replay.frames[std::size_t(f)].seconds; });
}

Result<Json> RunReport(Engine& engine, const HeadlessOptions& options, uint64_t seed, const LogCapture& log) {
  Scene& scene = engine.CurrentScene();
  Json report;
  report["scene"] = scene.Name();
  report["frames"] = engine.GetTime().FrameCount();
  report["gameTime"] = engine.GetTime().GameTime();
  report["seed"] = seed;
  Json lines = Json::array();
  for (const LogLine& l : log.Lines()) {
    lines.push_back({{"level", LogLevelName(l.level)}, {"text", l.text}, {"context", l.context}});
  }
  report["log"] = std::move(lines);
  Json objects = Json::object();
  for (const std::string& name : options.watchObjects) {
    objects[name] = ReportObject(FindWatched(scene, name));
  }
  for (const WatchedField& w : options.watchFields) {
    SceneObject* o = FindWatched(scene, w.object);
    auto value = ReportField(o, w);
    if (!value) return value.GetError();
    // Indexing creates a null entry for an object named only by a watched field, and the next line
    // fills in its pose. An object that is also in watchObjects keeps its entry and gains
    // "fields".
    Json& entry = objects[w.object];
    if (entry.is_null()) entry = ReportObject(o);
    entry["fields"][w.component + "." + w.field] = std::move(value.Value());
  }
  report["objects"] = std::move(objects);
  return report;
}

}  // namespace ct
