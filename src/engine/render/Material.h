#pragma once
// A renderer's own material: colour with alpha, a main texture with offset and scale, and how
// it is drawn (opaque or transparent, lit or unlit).

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/TextureRef.h"
#include "engine/scene/FieldCodec.h"

namespace ct {

/// Which pass draws a material.
enum class RenderMode {
  /// Drawn first, in any order; alpha is ignored.
  Opaque = 0,
  /// Drawn after every opaque thing, farthest first, blended by its alpha.
  Transparent = 1,
};

/// The name of the main texture's property.
inline constexpr std::string_view kMainTextureProperty = "_MainTex";

/// A material instance. Each renderer holds its own, so changing one changes one object.
struct Material {
  /// Multiplies the texture; alpha counts in the transparent pass.
  Color color;
  RenderMode mode = RenderMode::Opaque;
  /// Shown in its own colour, without sun, shadow or ambient light (fog still applies).
  bool unlit = false;

  /// The main texture ("_MainTex"); empty draws plain colour.
  TextureRef mainTexture;
  /// Placement of the main texture: texture coordinates are uv × scale + offset.
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};

  /// Sets the offset of a texture property. "_MainTex" moves the main texture; other names
  /// are kept (and read back) but draw nothing.
  void SetTextureOffset(std::string_view property, Vec2 offset);
  /// The offset of a texture property; (0, 0) for one never set.
  Vec2 GetTextureOffset(std::string_view property) const;
  /// Sets the scale (tiling) of a texture property, as SetTextureOffset.
  void SetTextureScale(std::string_view property, Vec2 scale);
  /// The scale of a texture property; (1, 1) for one never set.
  Vec2 GetTextureScale(std::string_view property) const;

  bool IsTransparent() const { return mode == RenderMode::Transparent; }

 private:
  struct Placement {
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
  };
  std::map<std::string, Placement, std::less<>> otherTextures_;
};

/// Scene data writes a material as an object; every key is optional:
/// {"color": [r, g, b, a], "texture": "textures/x.png", "offset": [x, y], "scale": [x, y],
///  "transparent": bool, "unlit": bool}.
template <>
struct FieldCodec<Material> {
  static constexpr std::string_view kTypeName = "material";
  static Result<void> Read(const Json& j, Material& out, const FieldReadContext& ctx);
  static Json Write(const Material& v, const FieldWriteContext& ctx);
};

}  // namespace ct
