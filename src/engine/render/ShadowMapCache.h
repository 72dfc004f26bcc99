#pragma once
// Keeping the sun's shadow map from frame to frame. The map's box stays put while the camera
// drifts within a slack around it, so the casters that stay where they were can be drawn once
// into a map of still things; each frame only the moving casters are drawn, over a copy of
// that map, after the places they covered the frame before are copied back from it. Plain
// arithmetic, no GL: the drawer follows the plan.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace ct {

struct MeshData;

/// Where the sun's shadow map looks from.
struct SunBox {
  /// World to the sun's clip space (orthographic, the map's whole box).
  Mat4 viewProjection{1};
  /// The part of the map that shadows reach this frame, in its texture coordinates (min u,
  /// min v, max u, max v): the box around the camera's view, inside the map's box.
  Vec4 reach{0, 0, 1, 1};
  /// The sun's turn (world to its view without the move) and the centre of the map's box in
  /// its view, in whole texels; the next frame's box stays while its view fits inside.
  Mat4 turn{1};
  Vec3 centre{0, 0, 0};
  float halfSize = 0;
};

/// The map's box for a camera at `cameraPosition` looking along `cameraForward` (world): it
/// holds the sphere of shadowDistance / 2 ahead of the camera, which shadows reach, with a
/// slack of an eighth of that around it. `previous` (may be null) is kept while the sphere
/// stays inside it and the sun has not turned; a new box is centred on the sphere in whole
/// texels of its view, so shadow edges fall on the same texels whichever box drew them.
SunBox PlaceSunBox(Vec3 sunDirection, Vec3 cameraPosition, Vec3 cameraForward, float shadowDistance,
                   int mapSize, const SunBox* previous);

/// One shadow caster of a frame: its mesh (as drawn), its place, and its bounding sphere
/// (world).
struct ShadowCaster {
  const MeshData* mesh = nullptr;
  Mat4 world{1};
  Vec3 centre{0, 0, 0};
  float radius = 0;
};

/// A rectangle of shadow-map texels, [x0, x1) × [y0, y1), rows from the bottom as GL counts.
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const TexelRect&) const = default;
};

/// What the drawer does with the shadow map in a frame.
struct ShadowMapPlan {
  /// Draw the still casters' map anew, then copy it whole into the map the frame reads.
  bool redrawStill = false;
  /// Casters (indices into the frame's list) that the still map holds; drawn when redrawStill.
  std::vector<uint32_t> still;
  /// Casters drawn over the copy in this frame.
  std::vector<uint32_t> moving;
  /// Where the moving casters were drawn the frame before: copied back from the still map
  /// before this frame's are drawn (empty when the whole map is copied).
  std::vector<TexelRect> restore;
};

/// Decides, frame by frame, which casters go into the still map and which are drawn each
/// frame. A caster is still while its mesh and place stay exactly the same. The still map is
/// drawn again when the box moves, when one of its casters moved or went away, and when a
/// caster outside it has stood still for kSettleFrames frames.
class ShadowMapCache {
 public:
  /// Frames a moving caster must stand still before the still map is drawn again to hold it.
  static constexpr int kSettleFrames = 30;

  /// This frame's plan for `casters` seen from `box` on a map of `mapSize` texels a side;
  /// valid until the next call.
  const ShadowMapPlan& Update(const std::vector<ShadowCaster>& casters, const SunBox& box, int mapSize);

 private:
  struct Key {
    const MeshData* mesh;
    Mat4 world;
  };
  struct Aged {
    Key key;
    int age;  // frames in a row with this mesh at this place
  };
  static bool Less(const Key& a, const Key& b);

  ShadowMapPlan plan_;
  bool valid_ = false;
  Mat4 stillView_{1};
  std::vector<Key> still_;             // sorted: what the still map holds
  std::vector<Aged> previous_;         // sorted: last frame's casters
  std::vector<TexelRect> movedRects_;  // where last frame's moving casters were drawn
};

}  // namespace ct
