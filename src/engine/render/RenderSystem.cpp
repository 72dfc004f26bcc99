/*
 * Turns the current scene into a picture each time OnDraw runs. Gather walks the object tree and
 * fills the reused frame_ with plain values, the GPU renderer draws that frame, and the debug
 * overlay follows with the same frame's camera. Models and the font are loaded on first use, and a
 * failure is remembered so that it is neither retried nor logged again. Without a GPU renderer the
 * scene is still gathered and counted, but nothing is drawn.
 */
#include "engine/render/RenderSystem.h"

#include <fmt/format.h>


#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/core/AssetPath.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GltfModel.h"
#include "engine/render/GlLineDrawer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ScreenTint.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Engine.h"

namespace ct {

// The sizes come from the member because the parameter has already been moved from. If the GPU
// renderer cannot be created, gl_ stays null and the system keeps running, so code that uses gl_
// must check it first.
RenderSystem::RenderSystem(Engine& engine, RenderSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      width_(settings_.width),
      height_(settings_.height),
      frame_(std::make_unique<RenderFrame>()) {
  if (settings_.useGpu) {
    auto gl = GlRenderer::Create(settings_.assetRoot, settings_.shadowMapSize, settings_.naive);
    if (gl) {
      gl_ = std::move(gl.Value());
    } else {
      Log::Error(fmt::format("The renderer cannot start, nothing will be drawn: {}", gl.Message()));
    }
  }
}

// Defaulted here, where the types behind the owning pointers are complete, as unique_ptr needs for
// deleting them.
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Of(const Engine& engine) { return engine.GetSystem<RenderSystem>(); }

void RenderSystem::SetScreenSize(int width, int height) {
  // Sizes below 1 become 1, since Gather divides the width by the height.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

Result<Image> RenderSystem::ReadPixels() const {
  if (!gl_) return Error{"there is no picture: the renderer runs without a GPU"};
  return gl_->ReadPixels(width_, height_);
}

void RenderSystem::Finish() const {
  if (gl_) gl_->Finish();
}

Result<void> RenderSystem::ReloadTexture(const std::string& path) {
  // Without a GPU there is no loaded texture to refresh, so this counts as success, whereas
  // ReadPixels reports an error.
  return gl_ ? gl_->ReloadTexture(path) : Success();
}

UiTexture RenderSystem::TextureForUi(const TextureRef& texture) {
  if (!gl_ || texture.Empty()) return {};
  uint32_t index = gl_->TextureIndex(texture.path);
  // Index 0 is the plain white texture, not a picture of its own, so the UI gets an empty result.
  if (index == 0) return {};
  GpuTexture t = gl_->Texture(index);
  return {t.name, t.width, t.height, t.revision};
}

Result<Image> RenderSystem::PictureForUi(const TextureRef& texture) const {
  if (!gl_) return Error{"there are no pictures: the renderer runs without a GPU"};
  return gl_->ReadPicture(texture.path);
}

// Built-in shapes win over models, so a model cannot replace one. `context` is used only for the
// log.
const MeshData* RenderSystem::FindMesh(const std::string& name, std::string_view context) {
  if (const MeshData* builtin = FindBuiltinMesh(name)) return builtin;
  auto it = models_.find(name);
  // A null entry marks a name that failed earlier; it returns null without another attempt.
  if (it != models_.end()) return it->second.get();
  std::unique_ptr<MeshData> model;
  if (name.ends_with(".gltf") || name.ends_with(".glb")) {
    // The name is checked before it is joined to the asset root. A failed check becomes the
    // Result, so both kinds of failure reach the same log line.
    Result<MeshData> loaded = CheckAssetPath(name) ? LoadGltfMesh(settings_.assetRoot / name)
                                                   : Result<MeshData>(CheckAssetPath(name).GetError());
    if (loaded) {
      // Held by pointer, so the mesh stays at its address while models_ grows and frames refer to
      // it.
      model = std::make_unique<MeshData>(std::move(loaded.Value()));
    } else {
      Log::Error(fmt::format("MeshRenderer: model \"{}\" cannot be loaded: {}", name, loaded.Message()), context);
    }
  } else {
    Log::Error(fmt::format("MeshRenderer: no mesh named \"{}\"", name), context);
  }
  // A failed name is remembered too, so it is reported once.
  return models_.emplace(name, std::move(model)).first->second.get();
}

const FontAtlas* RenderSystem::Font() {
  if (!font_ && !fontFailed_) {
    auto font = FontAtlas::Load(settings_.assetRoot / settings_.fontPath);
    if (!font) {
      Log::Error(fmt::format("3D text cannot be drawn: {}", font.Message()));
      fontFailed_ = true;
      return nullptr;
    }
    font_ = std::make_unique<FontAtlas>(std::move(font.Value()));
    // The atlas is handed over once, on loading. Gather calls Font before the frame is drawn, so
    // the GPU has it in time for the first text.
    if (gl_) gl_->SetFont(*font_);
  }
  return font_.get();
}

DrawnPose RenderSystem::DrawnWorldPose(const SceneObject& object) const {
  const Transform& own = object.transform;
  const DrawnPose pose{own.Position(), own.Rotation()};
  if (!drawnPose_) return pose;
  // Starts with the object itself and goes up. The nearest drawn pose decides, and ancestors above
  // it no longer matter because that pose is already in world space.
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    std::optional<DrawnPose> drawn = drawnPose_(*o);
    if (!drawn) continue;
    // The object keeps its place and turn in that ancestor's axes; only the ancestor's pose
    // changes (as the drawing walk places children).
    const Transform& t = o->transform;
    const Quat toLocal = glm::inverse(t.Rotation());
    // An ancestor at (10, 0, 0) drawn at (12, 0, 0) without a turn moves an object from (11, 0, 0)
    // to (13, 0, 0). For the object itself the offset is zero, and the result is its drawn pose.
    return {drawn->position + drawn->rotation * (toLocal * (pose.position - t.Position())),
            drawn->rotation * toLocal * pose.rotation};
  }
  return pose;
}

DrawnPose RenderSystem::DrawnWorldPoseOf(const SceneObject& object) {
  const RenderSystem* render = Of(object.GetEngine());
  return render ? render->DrawnWorldPose(object) : DrawnPose{object.transform.Position(), object.transform.Rotation()};
}

namespace {

/// Walks the active part of the tree, parents first, with each object's drawn world matrix.
template <class Visit>
void WalkDrawn(const SceneObject& o, const Mat4& parentWorld, const DrawnPoseFunction& pose, Visit& visit) {
  // Stops the whole branch: children of an inactive object are not visited.
  if (!o.ActiveInScene()) return;
  Mat4 world;
  std::optional<DrawnPose> drawn = pose ? pose(o) : std::nullopt;
  const Transform& t = o.transform;
  if (drawn) {
    // A drawn pose is in world space and replaces the parent's matrix, so only the object's own
    // local scale applies here.
    world = glm::translate(Mat4(1), drawn->position) * glm::mat4_cast(drawn->rotation) *
            glm::scale(Mat4(1), t.LocalScale());
  } else {
    world = parentWorld * glm::translate(Mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
            glm::scale(Mat4(1), t.LocalScale());
  }
  visit(o, world);
  // Children build on the matrix just used, so they follow a parent that is drawn away from its
  // transform.
  for (const auto& child : o.Children()) WalkDrawn(*child, world, pose, visit);
}

}  // namespace

void RenderSystem::Gather(RenderFrame& frame) {
  // The frame is reused, so the lists must be emptied or last frame's draws would appear again;
  // clear keeps their storage.
  frame.meshes.clear();
  frame.texts.clear();
  frame.tints.clear();
  frame.width = width_;
  frame.height = height_;
  frame.haveSun = false;
  const Scene& scene = engine_.CurrentScene();
  const Camera* camera = Camera::Main(scene);
  const Environment* environment = scene.FindComponent<Environment>();
  const Light* sun = nullptr;
  int visible = 0;

  auto visit = [&](const SceneObject& o, const Mat4& world) {
    for (const auto& component : o.Components()) {
      if (!component->enabled) continue;
      if (auto* light = dynamic_cast<const Light*>(component.get())) {
        // The first enabled light in walk order becomes the sun; later ones are passed over.
        if (!sun) sun = light;
        continue;
      }
      auto* renderer = dynamic_cast<const Renderer*>(component.get());
      if (!renderer || renderer->IsDestroyed()) continue;
      const Material& m = renderer->material;
      if (auto* mr = dynamic_cast<const MeshRenderer*>(renderer)) {
        const MeshData* mesh = FindMesh(mr->mesh, o.Path());
        // A mesh that cannot be found is neither drawn nor counted as visible.
        if (!mesh) continue;
        ++visible;
        frame.meshes.push_back({.mesh = mesh,
                                .texture = gl_ ? gl_->TextureIndex(m.mainTexture.path) : 0,
                                .world = world,
                                .color = m.color,
                                .uvTransform = {m.mainTextureOffset.x, m.mainTextureOffset.y,
                                                m.mainTextureScale.x, m.mainTextureScale.y},
                                .transparent = m.IsTransparent(),
                                .unlit = m.unlit,
                                .castShadows = mr->castShadows,
                                .receiveShadows = mr->receiveShadows});
      } else if (auto* text = dynamic_cast<const WorldText*>(renderer)) {
        // Counted before the checks below, so the number of visible renderers is the same with and
        // without a GPU.
        ++visible;
        if (!gl_ || text->text.empty()) continue;
        // characterSize scales the label inside the object's own space, so the object's scale
        // multiplies it.
        if (const FontAtlas* font = Font()) {
          frame.texts.push_back({font->Layout(text->text, text->anchor, text->alignment),
                                 world * glm::scale(Mat4(1), Vec3(text->characterSize)), m.color});
        }
      } else if (dynamic_cast<const ScreenTint*>(renderer)) {
        ++visible;
        frame.tints.push_back(m.color);
      }
    }
  };
  for (const auto& root : scene.Roots()) WalkDrawn(*root, Mat4(1), drawnPose_, visit);
  counters_.visibleRenderers = visible;

  // Without a camera, the view, projection and position keep their earlier values, so haveCamera
  // has to be checked before they are used.
  frame.haveCamera = camera != nullptr;
  frame.sky = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
  if (camera) {
    frame.view = camera->ViewMatrix();
    // Divided as floats: 1280 by 720 gives about 1.78, where integers would give 1.
    frame.projection = camera->ProjectionMatrix(float(width_) / float(height_));
    frame.cameraPosition = camera->GetTransform().Position();
    frame.cameraForward = camera->GetTransform().Forward();
  }
  // Belongs to no object and serves only for its default field values.
  Environment defaults;
  const Environment& env = environment ? *environment : defaults;
  frame.ambient = env.ambientColor;
  frame.fog = env.fog;
  frame.fogColor = env.fogColor;
  frame.fogStart = env.fogStart;
  frame.fogEnd = env.fogEnd;
  frame.skyGradient = env.skyGradient;
  frame.horizon = env.horizonColor;
  if (sun) {
    frame.haveSun = true;
    frame.sunDirection = sun->GetTransform().Forward();
    // Intensity is multiplied in without an upper limit, so a channel can pass 1: 0.88 at
    // intensity 2 becomes 1.76.
    frame.sunColor = {sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity, 1};
    frame.sunShadows = sun->shadows;
    frame.shadowStrength = sun->shadowStrength;
    frame.shadowDistance = sun->shadowDistance;
  }
}

// Returns the number of draw calls made. Shapes are collected and counted before the check for a
// GPU, so debugLines is also filled in without one. Must run after Gather, whose camera it uses.
int RenderSystem::DrawDebugOverlay() {
  debugShapes_.Clear();
  engine_.DrawDebugShapes(debugShapes_);
  for (const DebugDrawPass& pass : debugPasses_) pass(engine_.CurrentScene(), debugShapes_);
  counters_.debugLines = int(debugShapes_.LineCount());
  if (!gl_ || !frame_->haveCamera || linesFailed_) return 0;
  if (!lines_) {
    auto made = GlLineDrawer::Create();
    if (!made) {
      Log::Error(fmt::format("The debug overlay cannot be drawn: {}", made.Message()));
      // Keeps later frames from trying again and logging the same error.
      linesFailed_ = true;
      return 0;
    }
    lines_ = std::move(made.Value());
  }
  return lines_->Draw(debugShapes_, frame_->projection * frame_->view, width_, height_);
}

void RenderSystem::OnDraw() {
  Gather(*frame_);
  // Reset here because DrawDebugOverlay sets it only while the overlay is on.
  counters_.debugLines = 0;
  if (!gl_) {
    counters_.drawCalls = 0;
    counters_.instances = 0;
    counters_.triangles = 0;
    if (debugDrawOn_) DrawDebugOverlay();
    return;
  }
  RenderStats stats;
  gl_->Draw(*frame_, stats);
  // Drawn after the scene. Its draw calls join the total, but its lines are not part of the
  // instance and triangle counts.
  if (debugDrawOn_) stats.drawCalls += DrawDebugOverlay();
  counters_.drawCalls = stats.drawCalls;
  counters_.instances = stats.instances;
  counters_.triangles = stats.triangles;
}

Vec2 ScreenSize(const Engine& engine) {
  if (const RenderSystem* r = RenderSystem::Of(engine)) return {float(r->Width()), float(r->Height())};
  // The fallback without a render system matches the default size of RenderFrame.
  return {1280, 720};
}

}  // namespace ct
