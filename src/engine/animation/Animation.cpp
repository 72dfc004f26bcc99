/*
 * Hands the Animator component type to the registry it is given.
 */
#include "engine/animation/Animation.h"

namespace ct {

void RegisterAnimationComponents(ComponentRegistry& registry) { registry.Register<Animator>(); }

}  // namespace ct
