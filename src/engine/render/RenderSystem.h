#pragma once
// The drawing system: each frame it gathers the scene's cameras, lights, mesh renderers, 3D text
// and tints, and draws them with OpenGL ES 3 on the current context, or (headless) only keeps
// the screen size.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Image.h"
#include "engine/render/TextureRef.h"
#include "engine/scene/EngineSystem.h"

namespace ct {

class Engine;
class SceneObject;
class GlRenderer;
class GlLineDrawer;
class FontAtlas;
class Scene;
struct RenderFrame;
struct MeshData;

/// Settings a RenderSystem is made with.
struct RenderSettings {
  /// Folder that texture and font paths are relative to.
  std::filesystem::path assetRoot = "assets";
  /// Screen size in pixels until the window says otherwise.
  int width = 1280;
  int height = 720;
  /// Draw with OpenGL ES 3 on the GL context current when the system is made (and for its
  /// whole life). Off: headless, no GL call at all.
  bool useGpu = false;
  /// Side of the sun's shadow map in texels.
  int shadowMapSize = 2048;
  /// Draw every renderer on its own, in full detail, including those no view sees: the plain
  /// way of drawing that the batched drawing is measured against.
  bool naive = false;
  /// Font of 3D text, under assetRoot.
  std::string fontPath = "fonts/DejaVuSans-Bold.ttf";
};

/// A pose to draw an object at instead of its transform's (world axes).
struct DrawnPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

/// Given an object, the pose to draw it at (an interpolated rigid body), or nothing to draw it
/// where its transform is. Its children are drawn relative to the pose given.
using DrawnPoseFunction = std::function<std::optional<DrawnPose>(const SceneObject&)>;

/// Adds shapes of its own to the debug overlay, each frame the overlay is on (after the
/// components' OnDebugDraw hooks). The scene and the shapes are valid for the call.
using DebugDrawPass = std::function<void(const Scene&, DebugDraw&)>;

/// Counts of the last frame.
struct RenderCounters {
  /// GL draw calls of every pass (0 when headless).
  int drawCalls = 0;
  /// Mesh instances drawn.
  int instances = 0;
  /// Triangles drawn.
  int64_t triangles = 0;
  /// Renderers that were drawn (or would have been, headless).
  int visibleRenderers = 0;
  /// Lines of the debug overlay (0 while it is off).
  int debugLines = 0;
};

/// A texture as the UI's drawer needs it.
struct UiTexture {
  /// An opaque number for the UI's drawer (a GL texture name); 0 when none.
  uint64_t id = 0;
  int width = 0;
  int height = 0;
  /// Changes each time the picture is read again (ReloadTexture).
  uint32_t revision = 0;
};

/// The engine's drawing. Owned by the Engine.
class RenderSystem final : public EngineSystem {
 public:
  /// Makes the system. With useGpu, compiling the shaders may fail: then it logs the error and
  /// runs headless.
  RenderSystem(Engine& engine, RenderSettings settings);
  ~RenderSystem() override;

  /// The engine's render system, or null when it has none.
  static RenderSystem* Of(const Engine& engine);

  /// Whether it draws with the GPU.
  bool UsesGpu() const { return gl_ != nullptr; }
  /// Screen size in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The window changed size (pixels of the drawable area).
  void SetScreenSize(int width, int height);
  /// Chooses how objects' drawn poses are found (interpolated rigid bodies); empty: transforms.
  void SetDrawnPoseFunction(DrawnPoseFunction function) { drawnPose_ = std::move(function); }
  /// Where and how turned `object` is drawn this frame (world axes): moved with the drawn pose
  /// of the nearest of itself and its ancestors that has one, else its transform's pose.
  DrawnPose DrawnWorldPose(const SceneObject& object) const;
  /// As DrawnWorldPose on the engine's render system; the transform's pose without one. A
  /// frame update that follows a moving body follows this, so it moves with the picture.
  static DrawnPose DrawnWorldPoseOf(const SceneObject& object);

  /// The debug overlay. While it is on, each frame after the scene is drawn the components'
  /// OnDebugDraw hooks and the passes fill it, and it is drawn over the picture in one batch
  /// (headless: only gathered). While it is off none of that runs.
  void SetDebugDrawOn(bool on) { debugDrawOn_ = on; }
  bool DebugDrawOn() const { return debugDrawOn_; }
  /// Adds a pass that the overlay runs every frame it is on, in the order added.
  void AddDebugDrawPass(DebugDrawPass pass) { debugPasses_.push_back(std::move(pass)); }
  /// The overlay's shapes of the last frame drawn with it on; valid until the next frame.
  const DebugDraw& DebugShapes() const { return debugShapes_; }

  /// Counts of the last frame drawn.
  const RenderCounters& Counters() const { return counters_; }
  /// The picture now in the framebuffer (call after the frame, before the window shows it).
  /// Fails when headless.
  Result<Image> ReadPixels() const;
  /// The mesh a MeshRenderer names: a built-in shape, or a glTF model under assets/ ("models/
  /// tree.gltf" or ".glb", read once and kept). Null, with one error line, when there is none.
  /// Valid as long as this system. `context` is the scene path the error line names.
  const MeshData* FindMesh(const std::string& name, std::string_view context = {});

  /// Waits until the GPU has finished everything drawn so far (for timing); nothing headless.
  void Finish() const;
  /// Reads the texture at `path` (under assets/) again, if it is in use; on error the old
  /// picture stays. Nothing headless.
  Result<void> ReloadTexture(const std::string& path);
  /// A texture for the UI, loaded on first use; { } when headless or unreadable.
  UiTexture TextureForUi(const TextureRef& texture);
  /// The pixels of a texture for the UI, read from its file now (for the UI's own atlas); fails
  /// when headless or unreadable.
  Result<Image> PictureForUi(const TextureRef& texture) const;

  void OnDraw() override;

 private:
  void Gather(RenderFrame& frame);
  /// Gathers the overlay's shapes and draws them over the picture; returns the draw calls.
  int DrawDebugOverlay();
  const FontAtlas* Font();

  Engine& engine_;  // the owner
  RenderSettings settings_;
  int width_, height_;
  std::unique_ptr<GlRenderer> gl_;
  std::unique_ptr<FontAtlas> font_;
  bool debugDrawOn_ = false;
  std::vector<DebugDrawPass> debugPasses_;
  DebugDraw debugShapes_;
  std::unique_ptr<GlLineDrawer> lines_;  // made the first time the overlay is drawn
  bool linesFailed_ = false;
  bool fontFailed_ = false;
  DrawnPoseFunction drawnPose_;
  std::set<std::string> reportedMeshes_;  // unknown mesh names already on the log
  std::map<std::string, std::unique_ptr<MeshData>> models_;  // read from files; null: failed
  RenderCounters counters_;
  std::unique_ptr<RenderFrame> frame_;  // reused every frame
};

/// Screen width and height in pixels: the render system's, or 1280 × 720 without one.
Vec2 ScreenSize(const Engine& engine);

}  // namespace ct
