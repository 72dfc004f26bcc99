/*
 * Adds the navigation node type to the component registry it is given.
 */
#include "bot/Bot.h"

#include "engine/scene/ComponentType.h"

namespace ct {

void RegisterBotComponents(ComponentRegistry& registry) { registry.Register<NavNode>(); }

}  // namespace ct
