#pragma once
// A texture named in scene data: a PNG (or JPEG) file under assets/ ("textures/brick.png").

#include <string>

#include "engine/scene/FieldCodec.h"

namespace ct {

/// Names a texture by its path relative to assets/; empty names none (plain white). The picture
/// is loaded once, when first drawn, and shared by everything that names it.
struct TextureRef {
  std::string path;
  bool Empty() const { return path.empty(); }
  bool operator==(const TextureRef&) const = default;
};

/// Scene data writes a texture as its path string; a path that leaves assets/ is an error.
template <>
struct FieldCodec<TextureRef> {
  static constexpr std::string_view kTypeName = "texture";
  static Result<void> Read(const Json& j, TextureRef& out, const FieldReadContext&);
  static Json Write(const TextureRef& v, const FieldWriteContext&) { return v.path; }
};

}  // namespace ct
