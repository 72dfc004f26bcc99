#pragma once
// The player character's components: the motor, the player's controller, the two
// cameras and carrying.

#include "player/CameraFollow.h"
#include "player/CharacterMotor.h"
#include "player/Footsteps.h"
#include "player/GrabBox.h"
#include "player/PlayerMove.h"
#include "player/SmoothFollowCSharp.h"
#include "player/Throwing.h"

namespace ct {

class ComponentRegistry;

/// Makes the player's component types known to scene files by name.
void RegisterPlayerComponents(ComponentRegistry& registry);

}  // namespace ct
