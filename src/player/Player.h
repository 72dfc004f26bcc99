#pragma once
// The player character's components: the motor, the player's controller, the two cameras and
// the block-out shuttle.

#include "player/CameraFollow.h"
#include "player/CharacterMotor.h"
#include "player/CombatLinks.h"
#include "player/PlayerMove.h"
#include "player/ShuttleMover.h"
#include "player/SmoothFollowCSharp.h"

namespace ct {

class ComponentRegistry;

/// Makes the player's component types known to scene files by name.
void RegisterPlayerComponents(ComponentRegistry& registry);

}  // namespace ct
