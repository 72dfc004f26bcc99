#include "ads/AdsSystem.h"

#include "ads/AdsManager.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/scene/Engine.h"

namespace ct {

namespace {
AdsSystem* current = nullptr;
}  // namespace

AdsSystem::AdsSystem(Engine& engine, std::unique_ptr<AdNetwork> network)
    : engine_(engine),
      // No real network exists on the machines the game runs on; it serves its own test adverts.
      network_(network ? std::move(network) : std::make_unique<SimulatedAdNetwork>()),
      lastRealTime_(engine.GetTime().RealTime()) {
  current = this;
}

AdsSystem::~AdsSystem() {
  manager_.reset();
  if (current == this) current = nullptr;
}

AdsManager& AdsSystem::Manager() {
  if (!manager_) manager_.reset(new AdsManager(*network_, &engine_));
  return *manager_;
}

void AdsSystem::ResetManager() { manager_.reset(); }

void AdsSystem::OnFrameBegin() {
  // Adverts play in real time: a stopped game (death, pause) still runs its rewarded video.
  const double now = engine_.GetTime().RealTime();
  network_->DeliverEvents(now - lastRealTime_);
  lastRealTime_ = now;
}

AdsSystem* AdsSystem::Of(const Engine& engine) { return engine.GetSystem<AdsSystem>(); }

AdsSystem* AdsSystem::Current() { return current; }

}  // namespace ct
