#pragma once
// The front end: the splash scene's StartAd and the main menu.

#include "front_end/FrontEndSettings.h"
#include "front_end/MainMenu.h"
#include "front_end/StartAd.h"

namespace ct {

class ComponentRegistry;

/// Makes the front end's components known to scene files by name: "StartAd", "MainMenu".
void RegisterFrontEndComponents(ComponentRegistry& registry);

}  // namespace ct
