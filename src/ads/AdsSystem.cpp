#include "ads/AdsSystem.h"

#include "engine/platform/AdNetwork.h"
#include "engine/scene/Engine.h"

namespace ct {

namespace {
AdsSystem* current = nullptr;
}  // namespace

AdsSystem::AdsSystem(Engine& engine) : engine_(engine), lastRealTime_(engine.GetTime().RealTime()) {
  current = this;
}

AdsSystem::~AdsSystem() {
  if (current == this) current = nullptr;
}

void AdsSystem::OnFrameBegin() {
  // Adverts play in real time: a stopped game (death, pause) still runs its rewarded video.
  const double now = engine_.GetTime().RealTime();
  AdNetwork::Current().DeliverEvents(now - lastRealTime_);
  lastRealTime_ = now;
}

Engine* AdsSystem::CurrentEngine() { return current ? &current->engine_ : nullptr; }

}  // namespace ct
