#include "launch/HeadlessRunner.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

namespace ct {

namespace {

using Json = nlohmann::json;

/// Names referenced objects by their scene path, as scene files do.
class PathReferences final : public FieldWriteContext {
 public:
  std::string ReferenceTo(const SceneObject& object) const override { return object.Path(); }
};

SceneObject* FindWatched(Scene& scene, const std::string& nameOrPath) {
  if (SceneObject* byPath = scene.FindByPath(nameOrPath)) return byPath;
  return scene.FindObject(nameOrPath, true);
}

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

}  // namespace

Result<Json> RunHeadless(Engine& engine, const HeadlessOptions& options) {
  if (!options.inputFile.empty()) {
    auto script = ScriptedInput::Load(options.inputFile);
    if (!script) return script.GetError();
    engine.GetInput().AddSource(std::make_unique<ScriptedInput>(std::move(script.Value())));
  }
  engine.GetRandom().Seed(options.seed);

  LogCapture log;
  if (auto r = engine.LoadSceneNow(options.scene); !r) return r.GetError();
  for (int i = 0; i < options.frames && !engine.QuitRequested(); ++i) {
    engine.Frame(options.frameSeconds);
  }

  Scene& scene = engine.CurrentScene();
  Json report;
  report["scene"] = scene.Name();
  report["frames"] = engine.GetTime().FrameCount();
  report["gameTime"] = engine.GetTime().GameTime();
  report["seed"] = options.seed;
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
    Json& entry = objects[w.object];
    if (entry.is_null()) entry = ReportObject(o);
    entry["fields"][w.component + "." + w.field] = std::move(value.Value());
  }
  report["objects"] = std::move(objects);
  return report;
}

}  // namespace ct
