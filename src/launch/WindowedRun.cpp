/*
 * Carries a windowed run from opening the window to tearing the engine down. The window comes
 * first because the engine is made against its GL context; the engine then gets the render and UI
 * systems, and its input the touch, keyboard and gamepad sources. Each pass of the loop hands out
 * device events, passes the current drawable size on, runs one engine frame and presents it. Setup
 * errors return before the loop starts, a screenshot error from within it.
 */
#include "launch/WindowedRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/input/GamepadSource.h"
#include "engine/input/KeyboardSource.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/RigidBody.h"
#include "launch/SimulatedAdOverlay.h"
#include "engine/render/RenderSystem.h"
#include "launch/RigidBodyPoses.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiSystem.h"

namespace ct {

Result<void> RunWindowed(const WindowedRunOptions& options, const EngineFactory& makeEngine) {
  // With `frames` at 0 an ordinary run has no last frame to take the picture of, so this is
  // refused before a window opens.
  if (!options.screenshot.empty() && options.frames <= 0) {
    return Error{"a screenshot needs a number of frames to run first"};
  }
  auto opened = Window::Open(options.window);
  if (!opened) return opened.GetError();
  std::unique_ptr<Window> window = std::move(opened.Value());

  auto made = makeEngine();
  if (!made) return made.GetError();
  std::unique_ptr<Engine> engine = std::move(made.Value());

  Vec2 size = window->DrawableSize();
  RenderSystem& render = engine->AddSystem(std::make_unique<RenderSystem>(
      *engine, RenderSettings{.assetRoot = options.assetRoot, .width = int(size.x), .height = int(size.y), .useGpu = true}));
  render.SetDrawnPoseFunction(RigidBodyDrawnPoses(*engine));
  UiSystem& ui = engine->AddSystem(std::make_unique<UiSystem>(*engine, UiSettings{.assetRoot = options.assetRoot, .useGpu = true}));
  ui.AddInspectorStat("video driver", [driver = window->VideoDriver()] { return driver; });
  ui.SetInspectorOpen(options.inspector);
  ShowSimulatedAdverts(ui, *engine);
  // Counted anew whenever the stat is read, over the scene current at that moment. Sleeping bodies
  // are in both numbers, and a physics step of 0.02 s reads "20 ms".
  ui.AddInspectorStat("rigid bodies", [&e = *engine] {
    int bodies = 0, asleep = 0;
    e.CurrentScene().ForEachObject([&](SceneObject& o) {
      if (const RigidBody* body = o.GetComponent<RigidBody>(); body && body->IsActiveAndEnabled()) {
        ++bodies;
        asleep += body->IsSleeping();
      }
    });
    return fmt::format("{} ({} asleep), step {:.0f} ms", bodies, asleep, e.GetTime().PhysicsStep() * 1000);
  });

  // The input owns the sources; these references live as long as the engine, within this call.
  Input& input = engine->GetInput();
  TouchControls& touch = input.AddSource(std::make_unique<TouchControls>(size));
  KeyboardSource& keyboard = input.AddSource(std::make_unique<KeyboardSource>());
  GamepadSource& gamepad = input.AddSource(std::make_unique<GamepadSource>());
  touch.SetVisible(options.touchControls == TouchControlsMode::Always ||
                   (options.touchControls == TouchControlsMode::Auto && window->HasTouchScreen()));

  if (options.onReady) {
    if (auto r = options.onReady(*engine); !r) return r.GetError();
  }

  std::string scene = options.scene;
  // Without a catalog, or with an empty build list, the name stays empty: no scene is loaded and
  // the loop still runs.
  if (scene.empty() && engine->Catalog() && !engine->Catalog()->BuildList().empty()) {
    scene = engine->Catalog()->BuildList().front();
  }
  if (!scene.empty()) {
    if (auto r = engine->LoadSceneNow(scene); !r) return r.GetError();
  }

  using Clock = std::chrono::steady_clock;
  const int fps = options.maxFramesPerSecond > 0 ? options.maxFramesPerSecond : window->RefreshRate();
  // The lower bound of 1 keeps the division valid when the refresh rate comes back as 0; 60 frames
  // per second give about 16.7 ms.
  const auto frameBudget = std::chrono::duration<double>(1.0 / std::max(fps, 1));
  auto last = Clock::now();
  std::vector<DeviceEvent> events;
  bool altHeld = false;
  for (int frame = 1;; ++frame) {
    events.clear();
    window->PollEvents(events);
    for (const DeviceEvent& e : events) {
      if (options.onEvent && options.onEvent(*engine, e)) continue;
      if (const auto* key = std::get_if<KeyEvent>(&e)) {
        if (key->key == Key::LeftAlt || key->key == Key::RightAlt) altHeld = key->down;
        // Key repeats are left out, or holding F11 would flip the window back and forth.
        bool toggle = key->down && !key->repeat && (key->key == Key::F11 || (key->key == Key::Enter && altHeld));
        if (toggle) {
          window->SetFullscreen(!window->IsFullscreen());
          continue;
        }
      }
      // Shown before the event is passed on, so the controls are already visible when this first
      // touch reaches them.
      if (const auto* p = std::get_if<PointerEvent>(&e); p && p->touch && options.touchControls == TouchControlsMode::Auto) {
        touch.SetVisible(true);
      }
      // The first taker that returns true ends the event's way, so a click on the UI does not also
      // steer the game.
      if (ui.HandleEvent(e)) continue;
      if (!options.deviceInput) continue;
      if (touch.HandleEvent(e)) continue;
      if (keyboard.HandleEvent(e)) continue;
      gamepad.HandleEvent(e);
    }
    // Read after the events, since a full-screen toggle may have changed it, and before the engine
    // frame that uses it.
    size = window->DrawableSize();
    render.SetScreenSize(int(size.x), int(size.y));
    touch.SetScreenSize(size);
    KeepClearOfBanner(*engine, ui, touch, size);
    ui.SetTouchControls(touch.View());

    auto now = Clock::now();
    const bool replaying = !options.frameTimes.empty();
    // `frame` counts from 1, so the first frame takes frameTimes[0], and the run ends at the last
    // entry before the index can pass it. Real time is capped so that a stall does not reach the
    // game as one huge step.
    float seconds = replaying                        ? options.frameTimes[std::size_t(frame - 1)]
                    : options.fixedFrameSeconds > 0 ? options.fixedFrameSeconds
                                                    : std::min(float(std::chrono::duration<double>(now - last).count()), kLongestRealFrameSeconds);
    last = now;
    // A scene requested during the frame replaces the drawn one only at its end.
    const std::string drawnScene = engine->CurrentScene().Name();
    engine->Frame(seconds);
    if (options.afterFrame) options.afterFrame(*engine, seconds);

    const int frames = replaying ? int(options.frameTimes.size()) : options.frames;
    bool lastFrame = frames > 0 && frame >= frames;
    if (lastFrame && !options.screenshot.empty()) {
      auto pixels = render.ReadPixels();
      if (!pixels) return pixels.GetError();
      if (auto r = WritePng(*pixels, options.screenshot); !r) return r.GetError();
      Log::Info(fmt::format("Screenshot of frame {} written to {}", frame, options.screenshot.string()));
    }
    window->Present();
    // Tested after presenting, against the name taken before the frame: a scene requested during
    // this frame counts from the next one.
    const bool untilReached = !options.untilScene.empty() && drawnScene == options.untilScene;
    if (untilReached) Log::Info(fmt::format("Scene \"{}\" is on screen", drawnScene));
    if (lastFrame || untilReached || window->CloseRequested() || engine->QuitRequested()) break;
    // Without a display that waits (vsync off, or a virtual screen), keep to the frame budget.
    auto spent = Clock::now() - last;
    // Runs of a set number of frames go as fast as they can, replays excepted. With a 16.7 ms
    // budget and 5 ms spent since `last`, the loop sleeps 11.7 ms.
    if ((options.frames == 0 || replaying) && spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
  }
  // Reached only through the loop's break; the error returns above skip it.
  if (options.onEnd) options.onEnd(*engine);
  // The engine (and its GL objects) goes while the context still exists.
  engine.reset();
  return Success();
}

}  // namespace ct
