/*
 * Registers the player's component types with the registry it is handed, one call per type, and
 * keeps nothing itself.
 */
#include "player/Player.h"

#include "engine/scene/ComponentType.h"

namespace ct {

void RegisterPlayerComponents(ComponentRegistry& registry) {
  registry.Register<CharacterMotor>();
  registry.Register<PlayerMove>();
  registry.Register<Footsteps>();
  registry.Register<CameraFollow>();
  registry.Register<SmoothFollowCSharp>();
  registry.Register<Throwing>();
  registry.Register<GrabBox>();
}

}  // namespace ct
