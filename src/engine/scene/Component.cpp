/*
 * Answers a component's questions through its owning object and hands delayed calls and routines
 * to the engine's scheduler with the current game time. A flag switch travels from the flag to its
 * component, which bumps the scene's counter and then runs its own hook. Apart from flag switches,
 * these methods need the owner already set.
 */
#include "engine/scene/Component.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace ct {

Component::~Component() = default;

ComponentFlag& ComponentFlag::operator=(bool value) {
  if (value == value_) return *this;
  // Stored before the owner is told, so the hook already reads the new value.
  value_ = value;
  owner_.NoteFlagSwitched();
  return *this;
}

Transform& Component::GetTransform() const { return object_->transform; }
Scene& Component::GetScene() const { return object_->GetScene(); }
Engine& Component::GetEngine() const { return object_->GetEngine(); }

void Component::NoteFlagSwitched() {
  // A flag may be set before the component joins an object (in its constructor).
  if (object_) ++GetScene().flagSwitches_;
  OnFlagSwitched();
}

bool Component::IsActiveAndEnabled() const { return enabled && object_->ActiveInScene(); }

std::string Component::ContextPath() const { return object_->Path(); }

void Component::Invoke(std::string_view operation, float delaySeconds) {
  const OperationInfo* op = type_->FindOperation(operation);
  if (!op || op->takesInt) {
    Log::Error(fmt::format("{} has no operation \"{}\" without arguments to call later",
                           type_->Name(), operation),
               ContextPath());
    return;
  }
  Engine& engine = GetEngine();
  double now = engine.GetTime().GameTime();
  // A negative delay counts as zero: at game time 10, -2 gives 10 and 1.5 gives 11.5.
  engine.GetScheduler().AddTimedCall(*this, *op, now + std::max(0.0f, delaySeconds));
}

void Component::StartRoutine(Routine routine) {
  Engine& engine = GetEngine();
  engine.GetScheduler().StartRoutine(*this, std::move(routine), engine.GetTime().GameTime());
}

}  // namespace ct
