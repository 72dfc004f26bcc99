#pragma once
// The window the drawing benchmarks draw into: 1280×720, offscreen unless SDL_VIDEODRIVER says
// otherwise, no vsync to wait on.

#include <cstdlib>
#include <memory>

#include "engine/platform/Window.h"

namespace ct {

/// Opens the benchmarks' 1280×720 window.
inline Result<std::unique_ptr<Window>> OpenBenchWindow() {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return Window::Open({.width = 1280, .height = 720, .resizable = false, .vsync = false});
}

}  // namespace ct
