#pragma once
// The engine's advert system: it owns the advert network and the advert manager over it,
// delivers the network's events on the main thread at the start of every frame, and is the
// engine the manager loads its scenes on. Both go with the engine.

#include <memory>

#include "engine/platform/AdNetwork.h"
#include "engine/scene/EngineSystem.h"

namespace ct {

class AdsManager;
class Engine;

/// The engine's advert hook. Add one to every engine that shows adverts. At the start of each
/// frame (after input is sampled, before the start callbacks) it lets the advert network deliver
/// the events that fell due in the real time since the last frame, so every advert handler runs
/// there and never inside a caller's operation.
class AdsSystem final : public EngineSystem {
 public:
  /// Hooks `engine`, which owns this system, over `network` (null: a simulated network with
  /// default settings). It becomes the system AdsManager::defaultManager() answers from.
  AdsSystem(Engine& engine, std::unique_ptr<AdNetwork> network);
  ~AdsSystem() override;
  AdsSystem(const AdsSystem&) = delete;
  AdsSystem& operator=(const AdsSystem&) = delete;

  /// The network this system owns.
  AdNetwork& Network() const { return *network_; }
  /// The advert manager over this system's network, made on the first call (which starts the
  /// network and requests the banner, the first interstitial and the rewarded video).
  AdsManager& Manager();
  /// Frees the manager, if any, so the next Manager() makes a new one.
  void ResetManager();
  /// The engine that owns this system.
  Engine& GetEngine() const { return engine_; }

  /// Delivers the advert network's due events.
  void OnFrameBegin() override;

  /// The engine's advert system, if it has one.
  static AdsSystem* Of(const Engine& engine);
  /// The AdsSystem made last, while it exists; null before and after.
  static AdsSystem* Current();

 private:
  Engine& engine_;
  std::unique_ptr<AdNetwork> network_;
  // Goes before the network it subscribes to.
  std::unique_ptr<AdsManager> manager_;
  double lastRealTime_ = 0;
};

}  // namespace ct
