#pragma once
// The engine: owns the current scene, time, random numbers, timed calls and routines and the
// systems (physics, drawing, sound, UI), and runs the frame in its fixed order.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Downcast.h"
#include "engine/core/Random.h"
#include "engine/core/Result.h"
#include "engine/input/Input.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneCatalog.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Time.h"

namespace ct {

class DebugDraw;

/// Settings an engine is made with.
struct EngineSettings {
  TimeSettings time;
  uint64_t seed = 1;
};

/// Which of the two GUI passes is running.
enum class GuiPass { None = 0, Layout = 1, Draw = 2 };

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Runs one frame that accounts for `realSeconds` of real time.
  void Frame(float realSeconds);

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Random& GetRandom() { return random_; }
  /// The input of the current frame, sampled at its start from the sources added to it.
  Input& GetInput() { return input_; }
  const Input& GetInput() const { return input_; }
  /// The current scene; a new engine starts with an empty scene named "".
  Scene& CurrentScene() { return *scene_; }

  // Scenes.
  /// Gives the engine its scene list (the build list) and builder.
  void SetCatalog(std::unique_ptr<SceneCatalog> catalog);
  const SceneCatalog* Catalog() const { return catalog_.get(); }
  /// Asks for `name` to replace the current scene at the end of this frame; the last request of
  /// a frame wins. A name outside the build list is an error line and changes nothing.
  void LoadScene(std::string_view name);
  /// As LoadScene, by position in the build list.
  void LoadScene(int buildIndex);
  /// Replaces the current scene at once (before the first frame, and in tests). On error the
  /// current scene stays and the error is returned (and not logged).
  Result<void> LoadSceneNow(std::string_view name);
  /// Makes `scene` current at once: the old scene goes, the new one's creation callbacks run.
  void ReplaceScene(std::unique_ptr<Scene> scene);

  // Systems.
  /// Adds a system; the engine owns it. Systems run their hooks in the order added.
  template <class S>
  S& AddSystem(std::unique_ptr<S> system) {
    S& ref = *system;
    systems_.push_back(std::move(system));
    foundSystems_.clear();
    return ref;
  }
  /// The first system of type S, or null. Asked many times a frame (every GUI call and ray),
  /// so the answer is remembered by the type asked for until the next system is added.
  template <class S>
  S* GetSystem() const {
    const std::type_info* type = &typeid(S);
    for (const FoundSystem& f : foundSystems_) {
      if (f.type == type) return static_cast<S*>(f.system);
    }
    S* found = nullptr;
    for (const auto& s : systems_) {
      if ((found = Downcast<S>(s.get()))) break;
    }
    foundSystems_.push_back({type, found});
    return found;
  }

  /// Runs the OnDebugDraw hook of every component of the current scene that has one (and is
  /// started, enabled and active), in creation order. The drawing system calls it while its
  /// debug overlay is on.
  void DrawDebugShapes(DebugDraw& draw);

  /// Which GUI pass is running (None outside them).
  GuiPass CurrentGuiPass() const { return guiPass_; }
  Scheduler& GetScheduler() { return scheduler_; }

  /// Asks the application to end after this frame.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  friend class Scene;
  /// Tells every system that a run of creation callbacks has ended.
  void FinishCreation();
  void RunPhysicsSteps();
  void EndFrame();
  std::optional<std::string> ResolveLoadRequest();

  Time time_;
  Random random_;
  Input input_;
  Scheduler scheduler_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<SceneCatalog> catalog_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  // GetSystem's answers since the last system was added, by the type asked for.
  struct FoundSystem {
    const std::type_info* type;
    EngineSystem* system;
  };
  mutable std::vector<FoundSystem> foundSystems_;
  // The pending scene request: a name, or a build index when nameRequest_ is empty.
  std::optional<std::string> nameRequest_;
  std::optional<int> indexRequest_;
  GuiPass guiPass_ = GuiPass::None;
  bool quitRequested_ = false;
};

}  // namespace ct
