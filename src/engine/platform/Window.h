#pragma once
// The game's window and its OpenGL ES 3.0 context (SDL2), and the device events it hears.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/input/DeviceEvents.h"

namespace ct {

/// How a window opens.
struct WindowSettings {
  std::string title = "Cubetown";
  /// Size of the drawing area in pixels.
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  /// Wait for the display between frames (one frame per refresh).
  bool vsync = true;
};

/// An open window with a current GL context. One at a time; owned by whoever opened it.
class Window {
 public:
  /// Opens the window and makes its GL context current. Fails (changing nothing) when there is
  /// no display or no OpenGL ES 3.0; the message says which.
  static Result<std::unique_ptr<Window>> Open(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Takes every pending event: device events go to `out` (appended), in order.
  void PollEvents(std::vector<DeviceEvent>& out);
  /// The user asked to close the window (or the system to end the program).
  bool CloseRequested() const { return closeRequested_; }
  /// Shows the frame just drawn (waits for the display when vsync is on).
  void Present();
  /// Size of the drawing area in pixels.
  Vec2 DrawableSize() const;
  /// Whether a touch screen is attached.
  bool HasTouchScreen() const;
  /// Frames per second the display shows (60 when it does not say).
  int RefreshRate() const;

  bool IsFullscreen() const { return fullscreen_; }
  /// Switches between a window and the whole screen (at the desktop's resolution).
  void SetFullscreen(bool fullscreen);

  /// The name of SDL's video driver in use ("x11", "wayland", "offscreen", ...).
  std::string VideoDriver() const;

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool closeRequested_ = false;
  bool fullscreen_ = false;
};

}  // namespace ct
