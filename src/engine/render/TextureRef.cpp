/*
 * Turns a JSON string into a texture reference, storing the path only once both checks pass, so a
 * failed read leaves the target unchanged.
 */
#include "engine/render/TextureRef.h"

#include "engine/core/AssetPath.h"

namespace ct {

Result<void> FieldCodec<TextureRef>::Read(const Json& j, TextureRef& out, const FieldReadContext&) {
  if (!j.is_string()) return Error{fmt::format("expected a texture path, got {}", JsonKindName(j))};
  std::string path = j.get<std::string>();
  if (auto r = CheckAssetPath(path); !r) return r;
  out.path = std::move(path);
  return Success();
}

}  // namespace ct
