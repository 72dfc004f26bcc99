#pragma once
// The level objects: gems, checkpoints, the trigger relay, goal volumes, waypoint movers, water,
// timed destruction, the ambient props and the radar overlay.

#include "level_objects/Checkpoint.h"
#include "level_objects/ChestDemo.h"
#include "level_objects/Coin.h"
#include "level_objects/DemoTextFade.h"
#include "level_objects/DestroyObject.h"
#include "level_objects/Goal.h"
#include "level_objects/MaterialMover.h"
#include "level_objects/MoveToPoints.h"
#include "level_objects/PressurePlate.h"
#include "level_objects/RadarSystem1.h"
#include "level_objects/Rotator.h"
#include "level_objects/TriggerParent.h"
#include "level_objects/Water.h"
#include "level_objects/WheelController.h"

namespace ct {

class ComponentRegistry;

/// Makes the level objects known to scene files by name: "TriggerParent", "MoveToPoints",
/// "Water", "DestroyObject", "Rotator", "WheelController", "MaterialMover", "ChestDemo",
/// "DemoTextFade", "Coin", "Checkpoint", "Goal", "RadarSystem1".
void RegisterLevelObjectComponents(ComponentRegistry& registry);

}  // namespace ct
