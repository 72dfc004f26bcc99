#pragma once
// Scene data for fields that name a template file, and the read context of asset files.
// References to objects and components are in engine/scene/HandleCodec.h.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/ComponentType.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Handle.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/SceneObject.h"

namespace ct {

/// Names a template file by its path relative to assets/ ("templates/Gem.json"); empty names
/// none. Instantiate it with Instantiate(Scene&, const TemplateRef&, ...) (Instantiate.h).
struct TemplateRef {
  std::string path;
  bool Empty() const { return path.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

/// The read context of a scene or template file: it can also check the templates that fields
/// name, so that a missing or broken template stops the load that names it.
class AssetReadContext : public FieldReadContext {
 public:
  /// Success when `path` names a template that loads (or one being loaded right now, which a
  /// template may name to copy itself later); otherwise why not.
  virtual Result<void> CheckTemplate(std::string_view path) const = 0;
};

/// A template file: its path relative to assets/, or null for none. Inside a scene or
/// template file the template is loaded and checked with the file.
template <>
struct FieldCodec<TemplateRef> {
  static constexpr std::string_view kTypeName = "template";
  static Result<void> Read(const Json& j, TemplateRef& out, const FieldReadContext& ctx) {
    if (j.is_null()) {
      out = TemplateRef{};
      return Success();
    }
    if (!j.is_string()) {
      return Error{fmt::format("expected a template path or null, got {}", JsonKindName(j))};
    }
    const std::string& path = j.get_ref<const std::string&>();
    if (path.empty()) return Error{"an empty template path: write null for none"};
    if (const auto* files = dynamic_cast<const AssetReadContext*>(&ctx)) {
      if (auto r = files->CheckTemplate(path); !r) return r;
    }
    out = TemplateRef{path};
    return Success();
  }
  static Json Write(const TemplateRef& v, const FieldWriteContext&) {
    if (v.Empty()) return nullptr;
    return v.path;
  }
};

}  // namespace ct
