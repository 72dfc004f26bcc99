#pragma once
// The window the drawing benchmarks draw into: 1280×720, offscreen unless SDL_VIDEODRIVER says
// otherwise, no vsync to wait on; and the pictures they write when asked.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"

namespace ct {

/// Opens the benchmarks' 1280×720 window.
inline Result<std::unique_ptr<Window>> OpenBenchWindow() {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return Window::Open({.width = 1280, .height = 720, .resizable = false, .vsync = false});
}

/// Writes the picture on screen when CUBETOWN_BENCH_SCREENSHOT=<file.png> asks for one; a
/// benchmark that looks from several places numbers them (`place` 1 writes <file>-1.png).
inline void WriteBenchPicture(const RenderSystem& render, int place = 0) {
  const char* asked = std::getenv("CUBETOWN_BENCH_SCREENSHOT");
  if (!asked) return;
  std::filesystem::path file(asked);
  if (place > 0) {
    file.replace_filename(file.stem().string() + "-" + std::to_string(place) + file.extension().string());
  }
  if (auto pixels = render.ReadPixels()) (void)WritePng(*pixels, file);
}

}  // namespace ct
