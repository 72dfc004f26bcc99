#pragma once
// What one frame draws, gathered from the scene by the RenderSystem and handed to the GPU
// drawer. Plain values only; valid for one frame.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/MeshData.h"

namespace ct {

/// One mesh to draw.
struct MeshDraw {
  /// A built-in mesh: lives for the program.
  const MeshData* mesh = nullptr;
  /// The drawer's number for the main texture; 0 is plain white.
  uint32_t texture = 0;
  Mat4 world{1};
  Color color;
  /// uv × scale + offset: (offset.x, offset.y, scale.x, scale.y).
  Vec4 uvTransform{0, 0, 1, 1};
  bool transparent = false;
  bool unlit = false;
  bool castShadows = true;
  bool receiveShadows = true;
};

/// One 3D text label, laid out and placed.
struct TextDraw {
  std::vector<GlyphQuad> glyphs;
  /// Line units to world.
  Mat4 world{1};
  Color color;
};

/// Everything of a frame.
struct RenderFrame {
  int width = 1280, height = 720;
  bool haveCamera = false;
  Mat4 view{1}, projection{1};
  Vec3 cameraPosition{0, 0, 0};
  Vec3 cameraForward{0, 0, 1};
  Color sky{0, 0, 0, 1};
  bool skyGradient = false;
  Color horizon{1, 1, 1, 1};
  Color ambient{0.4f, 0.4f, 0.4f, 1};
  bool fog = false;
  Color fogColor;
  float fogStart = 0, fogEnd = 1;
  bool haveSun = false;
  /// Direction the sunlight travels (unit, world).
  Vec3 sunDirection{0, -1, 0};
  Color sunColor;
  bool sunShadows = false;
  float shadowStrength = 1;
  float shadowDistance = 60;
  std::vector<MeshDraw> meshes;
  std::vector<TextDraw> texts;
  std::vector<Color> tints;
};

}  // namespace ct
