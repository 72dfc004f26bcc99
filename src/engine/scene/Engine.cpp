#include "engine/scene/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace ct {

namespace {
// Steps are whole when the accumulator reaches them up to rounding of the frame times added.
constexpr double kStepTolerance = 1e-9;
}  // namespace

Engine::Engine(EngineSettings settings) : random_(settings.seed) {
  time_.settings_ = settings.time;
  scene_ = std::make_unique<Scene>(*this, "");
  scene_->MakeLive();
}

Engine::~Engine() {
  for (auto& s : systems_) s->OnSceneUnloading(*scene_);
  scene_.reset();
  scheduler_.Clear();
  // Systems go last: components freed with the scene may still talk to them.
  foundSystems_.clear();
  systems_.clear();
}

void Engine::SetCatalog(std::unique_ptr<SceneCatalog> catalog) { catalog_ = std::move(catalog); }

void Engine::Frame(float realSeconds) {
  // 1. Time and input.
  time_.frameCount_++;
  time_.realTime_ += realSeconds;
  float clamped = std::clamp(realSeconds, 0.0f, time_.settings_.maxFrameTime);
  time_.frameTime_ = clamped * time_.timeScale_;
  time_.gameTime_ += time_.frameTime_;
  input_.BeginFrame(time_.frameTime_, time_.gameTime_);
  for (auto& s : systems_) s->OnFrameBegin();

  // 2. Starts.
  scene_->RunPendingStarts();

  // 3. Physics steps.
  RunPhysicsSteps();

  // 4. Frame updates.
  scene_->Dispatch(scene_->frameList_, [](Component& c) { c.OnFrame(); });

  // 5. Timed calls and routines that are due.
  scheduler_.RunDue(time_.gameTime_);

  // 6. Late updates.
  scene_->Dispatch(scene_->lateFrameList_, [](Component& c) { c.OnLateFrame(); });

  // 7. Drawing, then the GUI passes.
  for (auto& s : systems_) s->OnDraw();
  for (auto& s : systems_) s->OnGuiBegin();
  for (GuiPass pass : {GuiPass::Layout, GuiPass::Draw}) {
    guiPass_ = pass;
    scene_->Dispatch(scene_->guiList_, [](Component& c) { c.OnGui(); });
  }
  guiPass_ = GuiPass::None;
  for (auto& s : systems_) s->OnGuiEnd();

  // 8. Removal, then a requested scene load.
  EndFrame();
}

void Engine::DrawDebugShapes(DebugDraw& draw) {
  scene_->Dispatch(scene_->debugDrawList_, [&draw](Component& c) { c.OnDebugDraw(draw); });
}

void Engine::RunPhysicsSteps() {
  const double step = time_.settings_.physicsStep;
  time_.accumulator_ += time_.frameTime_;
  int steps = 0;
  while (time_.accumulator_ + kStepTolerance >= step && steps < time_.settings_.maxStepsPerFrame) {
    time_.inPhysicsStep_ = true;
    scene_->Dispatch(scene_->physicsStepList_, [](Component& c) { c.OnPhysicsStep(); });
    for (auto& s : systems_) s->OnSimulate(float(step));
    for (auto& s : systems_) s->OnAfterSimulate();
    time_.inPhysicsStep_ = false;
    time_.accumulator_ -= step;
    ++steps;
  }
  // Past the cap, the backlog of whole steps is dropped so a slow frame cannot snowball.
  if (time_.accumulator_ + kStepTolerance >= step) {
    time_.accumulator_ = std::fmod(time_.accumulator_, step);
  }
  if (time_.accumulator_ < 0) time_.accumulator_ = 0;
}

void Engine::EndFrame() {
  scene_->DueDelayedDestroys(time_.gameTime_);
  for (auto& s : systems_) s->OnBeforeRemoval();
  bool removed = scene_->anyDestroyed_;
  scene_->RemoveDestroyed();
  if (removed) scheduler_.DropOrphans();
  for (auto& s : systems_) s->OnFrameEnd();

  std::optional<std::string> name = ResolveLoadRequest();
  if (!name) return;
  if (auto r = LoadSceneNow(*name); !r) Log::Error(r.Message());
}

std::optional<std::string> Engine::ResolveLoadRequest() {
  std::optional<std::string> name = std::exchange(nameRequest_, std::nullopt);
  std::optional<int> index = std::exchange(indexRequest_, std::nullopt);
  if (name) return name;
  if (index && catalog_) return catalog_->BuildList()[std::size_t(*index)];
  return std::nullopt;
}

void Engine::LoadScene(std::string_view name) {
  const auto* list = catalog_ ? &catalog_->BuildList() : nullptr;
  if (!list || std::find(list->begin(), list->end(), name) == list->end()) {
    Log::Error(fmt::format("Scene \"{}\" is not in the build list", name));
    return;
  }
  nameRequest_ = std::string(name);
  indexRequest_.reset();
}

void Engine::LoadScene(int buildIndex) {
  const auto* list = catalog_ ? &catalog_->BuildList() : nullptr;
  if (!list || buildIndex < 0 || std::size_t(buildIndex) >= list->size()) {
    Log::Error(fmt::format("Scene build index {} is not in the build list", buildIndex));
    return;
  }
  indexRequest_ = buildIndex;
  nameRequest_.reset();
}

Result<void> Engine::LoadSceneNow(std::string_view name) {
  if (!catalog_) return Error{fmt::format("Scene \"{}\": no scene list is loaded", name)};
  Result<std::unique_ptr<Scene>> built = catalog_->Build(*this, name);
  if (!built) return built.GetError();
  ReplaceScene(std::move(built.Value()));
  return Success();
}

void Engine::ReplaceScene(std::unique_ptr<Scene> scene) {
  for (auto& s : systems_) s->OnSceneUnloading(*scene_);
  // The new scene is current before the old one is freed, so nothing sees an engine without one.
  std::unique_ptr<Scene> old = std::exchange(scene_, std::move(scene));
  old.reset();
  scheduler_.DropOrphans();
  scene_->MakeLive();
  for (auto& s : systems_) s->OnSceneLoaded(*scene_);
}

void Engine::FinishCreation() {
  for (auto& s : systems_) s->OnCreationFinished();
}

}  // namespace ct
