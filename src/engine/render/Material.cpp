/*
 * Keeps texture placements by property name and converts materials to and from scene JSON. The
 * main texture's placement lives in public fields, which the codec reads and writes; other names
 * go to a private map that the codec never touches, so those placements are not saved.
 */
#include "engine/render/Material.h"

namespace ct {

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
  if (property == kMainTextureProperty) {
    mainTextureOffset = offset;
    return;
  }
  auto it = otherTextures_.find(property);
  // A first use starts from the default Placement, so setting only an offset leaves the scale at
  // (1, 1).
  if (it == otherTextures_.end()) it = otherTextures_.emplace(std::string(property), Placement{}).first;
  it->second.offset = offset;
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
  if (property == kMainTextureProperty) return mainTextureOffset;
  auto it = otherTextures_.find(property);
  return it == otherTextures_.end() ? Vec2{0, 0} : it->second.offset;
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) {
  if (property == kMainTextureProperty) {
    mainTextureScale = scale;
    return;
  }
  auto it = otherTextures_.find(property);
  if (it == otherTextures_.end()) it = otherTextures_.emplace(std::string(property), Placement{}).first;
  it->second.scale = scale;
}

Vec2 Material::GetTextureScale(std::string_view property) const {
  if (property == kMainTextureProperty) return mainTextureScale;
  auto it = otherTextures_.find(property);
  // Asking for an unset name adds no entry to the map.
  return it == otherTextures_.end() ? Vec2{1, 1} : it->second.scale;
}

Result<void> FieldCodec<Material>::Read(const Json& j, Material& out, const FieldReadContext& ctx) {
  if (!j.is_object()) return Error{fmt::format("expected a material object, got {}", JsonKindName(j))};
  // Keys are read into a copy, so an error halfway leaves `out` as it was. Keys absent from the
  // JSON keep the values `out` came in with.
  Material m = out;
  for (const auto& [key, value] : j.items()) {
    Result<void> r = Success();
    if (key == "color") {
      r = FieldCodec<Color>::Read(value, m.color, ctx);
    } else if (key == "texture") {
      r = FieldCodec<TextureRef>::Read(value, m.mainTexture, ctx);
    } else if (key == "offset") {
      r = FieldCodec<Vec2>::Read(value, m.mainTextureOffset, ctx);
    } else if (key == "scale") {
      r = FieldCodec<Vec2>::Read(value, m.mainTextureScale, ctx);
    } else if (key == "transparent") {
      bool transparent = false;
      r = FieldCodec<bool>::Read(value, transparent, ctx);
      // Without this key the mode stays as it was; false sets it back to Opaque.
      m.mode = transparent ? RenderMode::Transparent : RenderMode::Opaque;
    } else if (key == "unlit") {
      r = FieldCodec<bool>::Read(value, m.unlit, ctx);
    } else {
      // An unknown key fails the whole read, so a misspelt one is not silently dropped.
      return Error{fmt::format(
          "unknown material key \"{}\" (keys: color, texture, offset, scale, transparent, unlit)", key)};
    }
    if (!r) return Error{fmt::format("{}: {}", key, r.Message())};
  }
  out = std::move(m);
  return Success();
}

// Writes every key, defaults included; the texture goes out as its path alone.
Json FieldCodec<Material>::Write(const Material& v, const FieldWriteContext& ctx) {
  return Json{{"color", FieldCodec<Color>::Write(v.color, ctx)},
              {"texture", v.mainTexture.path},
              {"offset", FieldCodec<Vec2>::Write(v.mainTextureOffset, ctx)},
              {"scale", FieldCodec<Vec2>::Write(v.mainTextureScale, ctx)},
              {"transparent", v.IsTransparent()},
              {"unlit", v.unlit}};
}

}  // namespace ct
