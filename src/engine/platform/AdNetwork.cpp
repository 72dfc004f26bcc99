#include "engine/platform/AdNetwork.h"

#include "engine/platform/SimulatedAdNetwork.h"

namespace ct {

namespace {
std::unique_ptr<AdNetwork>& CurrentNetwork() {
  static std::unique_ptr<AdNetwork> network;
  return network;
}
}  // namespace

AdNetwork& AdNetwork::Current() {
  auto& network = CurrentNetwork();
  // No real network exists on the machines the game runs on; it serves its own test adverts.
  if (!network) network = std::make_unique<SimulatedAdNetwork>();
  return *network;
}

void AdNetwork::Install(std::unique_ptr<AdNetwork> network) {
  CurrentNetwork() = std::move(network);
}

}  // namespace ct
