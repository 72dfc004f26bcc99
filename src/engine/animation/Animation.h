#pragma once
// Animators and their reactions.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorReaction.h"

namespace ct {

class ComponentRegistry;

/// Makes "Animator" known to scene files by name.
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace ct
