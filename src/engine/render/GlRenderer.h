#pragma once
// The OpenGL ES 3.0 drawer behind the RenderSystem: shaders, meshes on the GPU, textures, the
// sun's shadow map, and the passes of a frame. Used only inside engine/render; needs a current
// GL context for its whole life.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShadowMapCache.h"

namespace ct {

/// Counts of the last frame drawn.
struct RenderStats {
  /// GL draw calls, every pass.
  int drawCalls = 0;
  /// Mesh instances drawn in the main pass.
  int instances = 0;
  /// Triangles drawn in the main pass.
  int64_t triangles = 0;
};

/// A loaded texture as the UI needs it.
struct GpuTexture {
  /// The GL texture name; 0 when none.
  uint32_t name = 0;
  int width = 0;
  int height = 0;
  /// How many times a picture has been put into it (1 once loaded; more after ReloadTexture).
  uint32_t revision = 0;
};

class GlRenderer {
 public:
  /// Compiles the shaders and makes the fixed buffers; fails with the GL log on a bad shader.
  /// `naive`: one draw call per mesh, full detail, nothing left out (see RenderSettings).
  static Result<std::unique_ptr<GlRenderer>> Create(std::filesystem::path assetRoot, int shadowMapSize,
                                                    bool naive = false);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// The number of the texture at `path` under assets/, loading it on first use; a picture
  /// that cannot be read is reported once and draws white (number 0).
  uint32_t TextureIndex(const std::string& path);
  /// Reads the texture at `path` again into the number it already has, so everything drawn
  /// with it shows the new picture; nothing when it was never used. On error the old picture
  /// stays.
  Result<void> ReloadTexture(const std::string& path);
  /// The picture file at `path` under assets/ as it is now, the one every texture is read from.
  Result<Image> ReadPicture(const std::string& path) const;
  /// What the number stands for.
  GpuTexture Texture(uint32_t index) const;
  /// Uploads the font atlas that text quads refer to.
  void SetFont(const FontAtlas& font);

  /// Draws `frame` into the current framebuffer.
  void Draw(const RenderFrame& frame, RenderStats& stats);
  /// Waits for the GPU to finish.
  void Finish() const;
  /// The current framebuffer's picture, rows from the top.
  Image ReadPixels(int width, int height) const;

 private:
  GlRenderer() = default;
  struct GpuMesh;
  struct Programs;
  GpuMesh& MeshFor(const MeshData* mesh);
  /// A new texture number holding `image`.
  uint32_t AddTexture(const Image& image);
  /// Puts `image` into texture number `index`.
  void Upload(uint32_t index, const Image& image);
  struct Batch;
  /// A depth texture and the framebuffer that draws into it.
  struct ShadowMap {
    uint32_t texture = 0, framebuffer = 0;
  };
  /// Draws the casters' batches, and with `movers` this frame's moving casters, into `map`
  /// from the sun's box, on a cleared map or over it.
  void DrawShadowCasters(const ShadowMap& map, bool clear, const std::vector<Batch>& batches, bool movers,
                         RenderStats& stats);
  /// Copies `rect` of the still casters' map into the shadow map.
  void CopyStillMap(const TexelRect& rect);
  void DrawSky(const RenderFrame& frame, RenderStats& stats);
  void DrawMeshes(const RenderFrame& frame, bool shadows, RenderStats& stats);
  void DrawTexts(const RenderFrame& frame, RenderStats& stats);
  void DrawTints(const RenderFrame& frame, RenderStats& stats);
  void BindInstances(GpuMesh& mesh, std::size_t firstInstance);
  /// Draws the batches with the program in use, which needs only their positions.
  void DrawPositions(const std::vector<Batch>& batches, RenderStats& stats);

  std::filesystem::path assetRoot_;
  std::unique_ptr<Programs> programs_;
  std::map<const MeshData*, std::unique_ptr<GpuMesh>> meshes_;
  std::vector<GpuTexture> textures_;  // [0] is plain white
  std::map<std::string, uint32_t> textureByPath_;
  uint32_t fontTexture_ = 0;
  uint32_t instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  uint32_t textBuffer_ = 0;
  uint32_t textVao_ = 0;
  uint32_t emptyVao_ = 0;
  // The map the frame reads, and the still casters' map it is copied from.
  ShadowMap shadowMap_, stillMap_;
  int shadowMapSize_ = 2048;
  bool naive_ = false;
  // This frame's mesh instances in the instance buffer: opaque groups, transparent runs
  // (farthest first), the shadow casters' groups (the still ones, or all drawn the naive way),
  // then the big opaque shapes' (the depth pass).
  struct Batch {
    const MeshData* mesh;
    uint32_t texture;
    std::size_t first, count;
  };
  std::vector<Batch> opaque_, transparent_, stillBatches_, occluderBatches_;
  std::vector<float> instanceData_;
  std::vector<uint32_t> order_, shadowOrder_, stillOrder_, occluderOrder_;
  // This frame's moving shadow casters' triangles, placed in the world (x, y, z per corner).
  std::vector<float> moverVertices_;
  uint32_t moverBuffer_ = 0;
  uint32_t moverVao_ = 0;
  std::vector<const MeshData*> chosenMesh_;  // per frame mesh: full or low detail
  std::vector<float> uploadedInstances_;       // what the instance buffer holds
  // The sun's box of the last frame with shadows, and what the shadow maps hold.
  bool sunBoxPlaced_ = false;
  SunBox sunBox_;
  std::vector<ShadowCaster> casters_;  // this frame's, in shadowOrder_
  ShadowMapCache shadowCache_;
};

}  // namespace ct
