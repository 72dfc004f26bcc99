#pragma once
// The sun, and the light and air of a scene (ambient light, fog, sky).

#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"

namespace ct {

/// A directional light shining along its object's +z. The first active one is the sun: it
/// lights every lit material and casts the one shadow map.
class Light final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<Light>& t);

  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;
  /// Whether it casts shadows.
  bool shadows = true;
  /// 0 (no darkening) to 1 (shadowed parts get ambient light only).
  float shadowStrength = 0.8f;
  /// How far from the camera shadows reach, in metres.
  float shadowDistance = 60;
};

/// Ambient light, fog and sky of a scene; the first active one counts. A scene without one
/// uses the defaults below.
class Environment final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<Environment>& t);

  /// Light that reaches everything, sun or not.
  Color ambientColor{0.42f, 0.45f, 0.52f, 1};
  /// Linear fog from fogStart to fogEnd metres from the camera. Its colour defaults to the
  /// horizon's, so far scenery melts into the sky (docs/palette.md).
  bool fog = false;
  Color fogColor{0.749f, 0.89f, 1, 1};
  float fogStart = 40;
  float fogEnd = 250;
  /// A sky that fades from the camera's background colour overhead to horizonColor at the
  /// horizon; off: the background colour alone.
  bool skyGradient = false;
  Color horizonColor{0.749f, 0.89f, 1, 1};
};

}  // namespace ct
