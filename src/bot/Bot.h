#pragma once
// The autoplay bot and the navigation graph it plays by.

#include "bot/AutoPlayer.h"
#include "bot/NavGraph.h"
#include "bot/NavNode.h"

namespace ct {

class ComponentRegistry;

/// Makes the navigation graph's nodes known to scene files by name: "NavNode".
void RegisterBotComponents(ComponentRegistry& registry);

}  // namespace ct
