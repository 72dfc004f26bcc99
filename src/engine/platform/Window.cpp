/*
 * Opens an SDL window with an OpenGL ES 3.0 context and turns SDL's input into the engine's own
 * device events. Open builds everything inside Impl, whose destructor releases it again, also when
 * a later step of opening fails. PollEvents drains SDL's queue into the caller's vector and keeps
 * the maps and sets in Impl in step with what is held down, touching or plugged in. The functions
 * at the top translate SDL's codes, and a code without a counterpart produces no event. Pointer
 * positions leave here in drawable pixels.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

namespace ct {

namespace {

// Scancodes name the place of a key on the keyboard, not the letter printed on it, so movement
// keys stay under the same fingers on other layouts. Both Enter keys give one Key, and the back
// key of a phone acts as Escape.
Key KeyOf(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_C: return Key::C;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_E: return Key::E;
    case SDL_SCANCODE_F: return Key::F;
    case SDL_SCANCODE_Q: return Key::Q;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_V: return Key::V;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_X: return Key::X;
    case SDL_SCANCODE_Y: return Key::Y;
    case SDL_SCANCODE_Z: return Key::Z;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_F1: return Key::F1;
    case SDL_SCANCODE_F2: return Key::F2;
    case SDL_SCANCODE_F11: return Key::F11;
    default: return Key::Unknown;
  }
}

// Returns false and leaves `out` untouched for a button the game has no name for, so callers must
// test the result before reading `out`. The face buttons are named by position: SDL's A is the
// lower one, South.
bool ButtonOf(Uint8 sdl, GamepadButton& out) {
  switch (sdl) {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_GUIDE: out = GamepadButton::Guide; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
    default: return false;
  }
}

// Follows the same contract as ButtonOf: `out` is set only when the result is true.
bool AxisOf(Uint8 sdl, GamepadAxis& out) {
  switch (sdl) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::LeftTrigger; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::RightTrigger; return true;
    default: return false;
  }
}

}  // namespace

// Owns the SDL objects and the input state that must last from one PollEvents call to the next.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Open controllers by SDL instance id, with the pad number the game sees.
  struct Pad {
    SDL_GameController* controller;
    int number;
  };
  // Keyed by instance id because the removal, axis and button events carry that id.
  std::map<SDL_JoystickID, Pad> pads;
  // Only ever counts up, so a pad that is unplugged and plugged in again comes back under a new
  // number.
  int nextPad = 0;
  // SDL numbers fingers per touch device; the game sees small numbers from 1.
  std::map<SDL_FingerID, int> fingers;
  // Keys and mouse buttons down, so that losing the focus can let go of them.
  std::set<Key> keysDown;
  std::set<int> mouseButtonsDown;
  // Last mouse position in drawable pixels, used for the button releases made up when the focus is
  // lost, since that event carries no position.
  Vec2 mouseAt{0, 0};

  // Releases in reverse order of dependence: the controllers and the context go before the
  // subsystems they rely on, and the context before its window. The null checks matter when Open
  // gave up half-way.
  ~Impl() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad.controller);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  }
  // Gives the number of a finger, or 0 for an unknown finger when `allocate` is false. A new
  // finger takes the smallest number not in use: with 1 and 2 touching, the next gets 3; if 1 then
  // lifts, the one after gets 1 again. Zero is never handed out, as it is the pointer id of the
  // mouse.
  int FingerNumber(SDL_FingerID id, bool allocate) {
    if (auto it = fingers.find(id); it != fingers.end()) return it->second;
    if (!allocate) return 0;
    int n = 1;
    for (bool taken = true; taken; ++n) {
      taken = false;
      for (auto& [f, number] : fingers) taken = taken || number == n;
      if (!taken) break;
    }
    fingers[id] = n;
    return n;
  }
};

Result<std::unique_ptr<Window>> Window::Open(const WindowSettings& settings) {
  // Touches are read as touches: SDL must not also report them as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A failure returns before Impl exists, so its destructor does not quit a subsystem that never
  // started.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return Error{fmt::format("no display to open a window on: {}", SDL_GetError())};
  }
  // Gamepads are optional: without the subsystem the game plays on keyboard and touch.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

  std::unique_ptr<Window> w(new Window());
  w->impl_ = std::make_unique<Impl>();
  // SDL reads these attributes while it creates the window and the context, so they must all be
  // set before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->impl_->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      settings.width, settings.height, flags);
  // The message is built while `w` is still alive; returning then destroys it, and ~Impl cleans up
  // whatever had been made so far.
  if (!w->impl_->window) return Error{fmt::format("cannot open a window: {}", SDL_GetError())};
  w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
  if (!w->impl_->context) {
    return Error{fmt::format("cannot make an OpenGL ES 3.0 context: {}", SDL_GetError())};
  }
  // The swap interval applies to the current context, so the context is made current first.
  SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  // Must match how the window was created, because SetFullscreen ignores a request equal to this
  // value.
  w->fullscreen_ = settings.fullscreen;
  return w;
}

Window::~Window() = default;

// Appends to `out` without clearing it, in the order SDL delivers the events. The sizes are
// measured once per call, so every event of one call is scaled alike.
void Window::PollEvents(std::vector<DeviceEvent>& out) {
  SDL_Event e;
  Vec2 size = DrawableSize();
  int windowW = 1, windowH = 1;
  SDL_GetWindowSize(impl_->window, &windowW, &windowH);
  // Mouse positions come in window units; the game works in drawable pixels.
  Vec2 toPixels{size.x / float(std::max(windowW, 1)), size.y / float(std::max(windowH, 1))};
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      // Only raises a flag; the rest of the queue is still drained.
      case SDL_QUIT: closeRequested_ = true; break;
      case SDL_WINDOWEVENT:
        // Keys released while another window has the focus never reach us: let go of them now.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // The releases go out before the sets are cleared, since the sets are the only list of
          // what is down.
          for (Key key : impl_->keysDown) out.push_back(KeyEvent{key, false});
          for (int button : impl_->mouseButtonsDown) {
            out.push_back(PointerEvent{.id = 0, .phase = PointerPhase::Up, .position = impl_->mouseAt, .button = button});
          }
          impl_->keysDown.clear();
          impl_->mouseButtonsDown.clear();
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        Key key = KeyOf(e.key.keysym.scancode);
        // Unmapped keys are dropped before they reach keysDown; otherwise they would all share the
        // one entry Unknown.
        if (key == Key::Unknown) break;
        if (e.type == SDL_KEYDOWN) {
          impl_->keysDown.insert(key);
        } else {
          impl_->keysDown.erase(key);
        }
        // A held key repeats as further key-down events. Inserting it again changes nothing in the
        // set, and the third field lets the receiver tell a repeat from a first press.
        out.push_back(KeyEvent{key, e.type == SDL_KEYDOWN, e.key.repeat != 0});
        break;
      }
      // Text comes as UTF-8 with layout and shift already applied, separately from the key events.
      case SDL_TEXTINPUT: out.push_back(TextEvent{e.text.text}); break;
      case SDL_MOUSEMOTION:
        impl_->mouseAt = {float(e.motion.x) * toPixels.x, float(e.motion.y) * toPixels.y};
        out.push_back(PointerEvent{.id = 0, .phase = PointerPhase::Move,
                                   .position = {float(e.motion.x) * toPixels.x, float(e.motion.y) * toPixels.y}});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Left is 0, right is 1, and every other button is reported as 2.
        int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          impl_->mouseButtonsDown.insert(button);
        } else {
          impl_->mouseButtonsDown.erase(button);
        }
        out.push_back(PointerEvent{.id = 0,
                                   .phase = e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                   .position = {float(e.button.x) * toPixels.x, float(e.button.y) * toPixels.y},
                                   .button = button});
        break;
      }
      case SDL_MOUSEWHEEL: out.push_back(WheelEvent{{e.wheel.preciseX, e.wheel.preciseY}}); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        bool down = e.type == SDL_FINGERDOWN;
        // Only a touch-down may allocate a number. A move or lift of a finger whose start was not
        // seen gets 0 and is dropped below.
        int id = impl_->FingerNumber(e.tfinger.fingerId, down);
        if (id == 0) break;
        PointerPhase phase = down ? PointerPhase::Down : e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move;
        // SDL gives finger positions as fractions of the window, so they are multiplied by the
        // drawable size and not by toPixels: 0.5 across a width of 1080 is 540.
        out.push_back(PointerEvent{.id = id, .phase = phase,
                                   .position = {e.tfinger.x * size.x, e.tfinger.y * size.y}, .touch = true});
        // The number is freed only after the Up event has carried it, and the next finger may then
        // reuse it.
        if (phase == PointerPhase::Up) impl_->fingers.erase(e.tfinger.fingerId);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: {
        // In this event `which` is a device index, good for opening only; the lasting instance id
        // has to be asked from the opened controller.
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) break;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (impl_->pads.count(id)) {
          // SDL counts how often a controller is opened. Closing here gives back the extra open
          // and leaves the one held in `pads` working.
          SDL_GameControllerClose(c);
          break;
        }
        int number = impl_->nextPad++;
        impl_->pads[id] = {c, number};
        out.push_back(GamepadConnectionEvent{number, true});
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        // Here `which` is already the instance id, unlike in the added event.
        auto it = impl_->pads.find(e.cdevice.which);
        if (it == impl_->pads.end()) break;
        out.push_back(GamepadConnectionEvent{it->second.number, false});
        SDL_GameControllerClose(it->second.controller);
        impl_->pads.erase(it);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        auto it = impl_->pads.find(e.caxis.which);
        GamepadAxis axis;
        if (it == impl_->pads.end() || !AxisOf(e.caxis.axis, axis)) break;
        // The raw range is -32768 to 32767, so a full negative push gives about -1.00003. The
        // clamp below brings it to -1, or to 1 for a y axis after its sign is turned.
        float v = float(e.caxis.value) / 32767.0f;
        // SDL's sticks read y down; ours read y up.
        if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) v = -v;
        out.push_back(GamepadAxisEvent{it->second.number, axis, std::clamp(v, -1.0f, 1.0f)});
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        auto it = impl_->pads.find(e.cbutton.which);
        GamepadButton button;
        if (it == impl_->pads.end() || !ButtonOf(e.cbutton.button, button)) break;
        out.push_back(GamepadButtonEvent{it->second.number, button, e.type == SDL_CONTROLLERBUTTONDOWN});
        break;
      }
      default: break;
    }
  }
}

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

Vec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {float(w), float(h)};
}

bool Window::HasTouchScreen() const {
  for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
    // Direct devices are touch screens; a trackpad, which also counts as a touch device, does not
    // qualify.
    if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
  }
  return false;
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(impl_->window);
  // Falls back to the first display when the window's own cannot be found, and to 60 when the mode
  // cannot be read or SDL reports its rate as 0, meaning unspecified.
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  return 60;
}

void Window::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  // The flag follows only a successful switch, so after a failure the same request is tried again
  // instead of being ignored as already done.
  if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullscreen_ = fullscreen;
  }
}

std::string Window::VideoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  // SDL returns null when no video driver is running, and a std::string must not be built from
  // null.
  return name ? name : "";
}

}  // namespace ct
