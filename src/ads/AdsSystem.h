#pragma once
// Ties the process-wide advert manager to an engine: advert events are delivered on the main
// thread at the start of every frame, and the manager loads its scenes on this engine.

#include "engine/scene/EngineSystem.h"

namespace ct {

class Engine;

/// The engine's advert hook. Add one to every engine that shows adverts. At the start of each
/// frame (after input is sampled, before the start callbacks) it lets the advert network deliver
/// the events that fell due in the real time since the last frame, so every advert handler runs
/// there and never inside a caller's operation.
class AdsSystem : public EngineSystem {
 public:
  /// Hooks `engine`, which owns this system; it becomes the engine the manager loads scenes on.
  explicit AdsSystem(Engine& engine);
  ~AdsSystem() override;
  AdsSystem(const AdsSystem&) = delete;
  AdsSystem& operator=(const AdsSystem&) = delete;

  /// Delivers the advert network's due events.
  void OnFrameBegin() override;

  /// The engine of the AdsSystem made last, while that system exists; null before and after.
  static Engine* CurrentEngine();

 private:
  Engine& engine_;
  double lastRealTime_ = 0;
};

}  // namespace ct
