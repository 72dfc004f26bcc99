#pragma once
// The UI system: lays out and draws the canvases' elements, runs button clicks, hosts the
// immediate-mode GUI of components' GUI passes, draws the touch controls and the debug
// inspector (F1). Built on Dear ImGui, which it keeps to itself. Text and pictures come from one
// texture (UiAtlas): a picture joins it at the end of the first frame that draws it, and again
// after its file is read again; until then it is drawn from its own texture.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/DeviceEvents.h"
#include "engine/input/TouchControls.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Handle.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiRect.h"

namespace ct {

class Engine;
class SceneObject;
class UiButton;

/// One piece of an overlay drawn above the game's UI and the touch controls: a rectangle filled
/// with a colour and a line of text centred in it. Every press inside it is kept from the game;
/// with `onClick` it is a button.
struct UiOverlayElement {
  /// Names the element, so that a press and its release find the same button across frames.
  std::string name;
  /// Where it is on the screen, pixels from the top-left corner.
  ScreenRect rect;
  /// Fill colour; alpha 0 draws only the text.
  Color color{0, 0, 0, 0};
  /// Radius of the rounded corners, pixels.
  float rounding = 0;
  /// The text, centred in `rect`; empty: none.
  std::string text;
  /// Height of the text, pixels.
  float textPixels = 0;
  Color textColor{1, 1, 1, 1};
  /// Called at the start of the frame after a press and its release inside the element, by
  /// mouse or touch; empty: not a button.
  std::function<void()> onClick;
};

/// Lays out an overlay, each frame, for a screen of `screenSize` pixels: its elements back to
/// front. Nothing: no overlay this frame.
using UiOverlay = std::function<std::vector<UiOverlayElement>(Vec2 screenSize)>;

/// Settings a UiSystem is made with.
struct UiSettings {
  /// Folder the font and textures are under.
  std::filesystem::path assetRoot = "assets";
  /// Font of the UI's text, under assetRoot (or an absolute path).
  std::string fontPath = "fonts/DejaVuSans-Bold.ttf";
  /// Draw with OpenGL ES 3 on the current context. Off: lay out, click and record only.
  bool useGpu = false;
};

/// The engine's UI. Owned by the Engine; add it after the RenderSystem, so it draws over the
/// 3D picture.
class UiSystem final : public EngineSystem {
 public:
  UiSystem(Engine& engine, UiSettings settings);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// The engine's UI system, or null when it has none.
  static UiSystem* Of(const Engine& engine);

  /// Takes a device event before the frame that should see it. Returns whether the UI kept it
  /// for itself (a press on a UI element, F1, typing into the inspector), so that the game's
  /// input sources should not also get it.
  bool HandleEvent(const DeviceEvent& event);
  /// Whether a UI element that catches clicks, or the open inspector, is under `point`
  /// (pixels), as laid out at the last frame.
  bool Covers(Vec2 point) const;

  /// The button that the keyboard and gamepad focus is on while it shows (always inside a
  /// shown dialog, a modal UiPanel), as laid out at the last frame; null otherwise.
  UiButton* FocusedButton() const;

  /// Pixels along the lower edge of the screen that something drawn over the game takes (the
  /// advert banner): canvases are laid out, and scaled, in the space above them. 0: none.
  void SetBottomInset(float pixels) { bottomInset_ = std::max(pixels, 0.0f); }
  float BottomInset() const { return bottomInset_; }

  /// What the touch controls look like this frame; drawn over the game's UI.
  void SetTouchControls(const TouchControlsView& view) { touch_ = view; }

  /// Draws `overlay` above the game's UI and the touch controls from the next frame on (below
  /// the inspector); presses on it never reach the game's buttons or input. Empty: none.
  void SetOverlay(UiOverlay overlay) { overlay_ = std::move(overlay); }
  /// Adds an overlay drawn like the one SetOverlay gives, below it (and above the game's UI
  /// and the touch controls); those added later are drawn above those added earlier.
  void AddOverlay(UiOverlay overlay) { moreOverlays_.push_back(std::move(overlay)); }
  /// The overlay's elements as laid out at the last frame, back to front; valid until the next.
  const std::vector<UiOverlayElement>& OverlayLaidOut() const { return overlayLaidOut_; }

  /// The debug inspector: scene tree, fields of the chosen object's components (editable),
  /// frame time and the statistics added below.
  void SetInspectorOpen(bool open) { inspectorOpen_ = open; }
  bool InspectorOpen() const { return inspectorOpen_; }
  /// Shows `object` in the inspector, as a click on it in the scene tree does.
  void InspectObject(SceneObject& object);
  /// Adds a line "name: value" to the inspector's statistics; `value` is asked each frame.
  void AddInspectorStat(std::string name, std::function<std::string()> value);

  /// The keyboard and gamepad focus of the canvases that ask for it, as of the last layout.
  const UiFocus& Focus() const { return focus_; }

  /// The immediate GUI (see ImmediateGui::For).
  ImmediateGui& Gui() { return gui_; }

  /// GL draw calls of the UI in the last frame (0 when it does not draw).
  int DrawCalls() const { return drawCalls_; }

  void OnFrameBegin() override;
  void OnGuiBegin() override;
  void OnGuiEnd() override;
  void OnSceneUnloading(Scene& scene) override;

  // Used by ImmediateGui.
  /// Draws a textured quad with the UI's drawer (corners clockwise from the top-left).
  void DrawQuad(const TextureRef& texture, const std::array<Vec2, 4>& corners, Color color);

 private:
  struct Impl;
  /// A picture as the drawer gets it: a texture (0: none, draw the plain colour) and the
  /// picture's part in it.
  struct Picture {
    uint64_t texture = 0;
    Vec2 uv0{0, 0}, uv1{0, 0};
  };
  /// The part `uv0`..`uv1` of `texture`'s picture, drawn over `pixels` (the quad's sides along u
  /// and v): in the UI's atlas once it holds the picture, in the picture's own texture before.
  Picture PictureFor(const TextureRef& texture, Vec2 uv0, Vec2 uv1, Vec2 pixels);
  struct Hit {
    ScreenRect rect;
    Handle<SceneObject> object;
    /// Drawn from a picture, whose outline may be round; otherwise a plain rectangle.
    bool pictured = false;
  };
  void LayoutCanvases();
  void LayoutElement(SceneObject& object, const ScreenRect& parent, float scale);
  UiButton* ButtonAt(Vec2 point) const;
  void DrawTouchControls();
  void DrawFocus();
  void DrawOverlay();
  /// The topmost overlay element under `point`, as laid out at the last frame; null: none.
  const UiOverlayElement* OverlayAt(Vec2 point) const;

  Engine& engine_;  // the owner
  UiSettings settings_;
  std::unique_ptr<Impl> impl_;
  ImmediateGui gui_;
  UiFocus focus_;
  std::vector<Hit> hits_;  // last layout, in drawing order
  std::vector<PointerEvent> pointerQueue_;
  std::map<int, Handle<UiButton>> pressed_;  // by pointer id
  std::map<int, bool> pointerTaken_;         // presses the UI kept, by pointer id
  TouchControlsView touch_;
  float bottomInset_ = 0;
  UiOverlay overlay_;
  std::vector<UiOverlay> moreOverlays_;
  std::vector<UiOverlayElement> overlayLaidOut_;
  std::map<int, std::string> overlayPressed_;  // names of the overlay buttons pressed, by pointer id
  bool inspectorOpen_ = false;
  int drawCalls_ = 0;
  std::vector<std::pair<std::string, std::function<std::string()>>> stats_;
  double lastRealTime_ = 0;
  float frameMs_ = 0;
};

}  // namespace ct
