/*
 * Turns a scene into the text of a scene file and saves it through a temporary file.
 * SceneTextWriter first counts paths and takes over known ids; Write then runs the fields once to
 * find referenced objects, gives ids to those a path cannot name, and only after that writes the
 * objects. The order is needed because an early object may refer to a late one, and both must show
 * the same id. Values equal to their defaults are left out, and AppendPretty lays out the result.
 */
#include "engine/assets/SceneWriter.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/FieldCodec.h"

namespace ct {

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

namespace {

constexpr std::size_t kLineWidth = 100;

// Fields hold single-precision floats; the shortest text that reads back to the same float
// is what a person would have typed ("0.1", not "0.10000000149011612").
void AppendNumber(double d, std::string& out) {
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buffer[64];
  float f = static_cast<float>(d);
  // A value that a float holds exactly is printed as a float; any other goes through the double
  // form, so no digits are lost.
  std::to_chars_result r = static_cast<double>(f) == d
                               ? std::to_chars(buffer, buffer + sizeof buffer, f)
                               : std::to_chars(buffer, buffer + sizeof buffer, d);
  out.append(buffer, r.ptr);
}

void AppendScalar(const OrderedJson& v, std::string& out) {
  switch (v.type()) {
    case OrderedJson::value_t::number_float: AppendNumber(v.get<double>(), out); break;
    case OrderedJson::value_t::string:
      // By default dump throws on invalid UTF-8; with this handler the bad bytes become
      // replacement characters and the rest is still written.
      out += v.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
      break;
    default: out += v.dump(); break;
  }
}

// One-line form, given up (false) once it passes `limit` characters.
bool AppendCompact(const OrderedJson& v, std::string& out, std::size_t limit) {
  if (v.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : v.items()) {
      if (!first) out += ", ";
      first = false;
      AppendScalar(OrderedJson(key), out);
      out += ": ";
      // The limit applies to the whole of `out`, not to this value alone. After a false, `out`
      // holds a cut-off text that the caller must drop.
      if (!AppendCompact(value, out, limit)) return false;
    }
    out += '}';
  } else if (v.is_array()) {
    out += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ", ";
      if (!AppendCompact(v[i], out, limit)) return false;
    }
    out += ']';
  } else {
    AppendScalar(v, out);
  }
  return out.size() <= limit;
}

// `column` is where the value starts on its line, `indent` the indentation of that line; they
// differ when a key stands before the value.
void AppendPretty(const OrderedJson& v, std::size_t column, std::size_t indent, std::string& out) {
  if (v.is_structured() && !v.empty()) {
    std::string compact;
    // The test of `column` comes first because the unsigned subtraction would wrap around past the
    // line width. A value that starts at column 30 has 70 characters to fit in.
    if (column < kLineWidth && AppendCompact(v, compact, kLineWidth - column)) {
      out += compact;
      return;
    }
    const std::string inner(indent + 2, ' ');
    out += v.is_object() ? "{\n" : "[\n";
    bool first = true;
    if (v.is_object()) {
      for (const auto& [key, value] : v.items()) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        std::size_t start = out.size();
        AppendScalar(OrderedJson(key), out);
        out += ": ";
        // The key counts towards the column: at indent 2, "position" starts at 4 and takes 12
        // characters with quotes, colon and space, so its value starts at 16.
        AppendPretty(value, indent + 2 + (out.size() - start), indent + 2, out);
      }
    } else {
      for (const auto& value : v) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        AppendPretty(value, indent + 2, indent + 2, out);
      }
    }
    out += '\n';
    out += std::string(indent, ' ');
    out += v.is_object() ? '}' : ']';
    return;
  }
  // Empty objects and arrays skip the block above and end up here with the scalars.
  if (v.is_object()) {
    out += "{}";
  } else if (v.is_array()) {
    out += "[]";
  } else {
    AppendScalar(v, out);
  }
}

// Euler angles read best. Of the angles that give back exactly this rotation, the ones with the
// fewest decimals are written (whole degrees first, -180..180 before 0..360); the quaternion
// [x, y, z, w] when none does.
OrderedJson RotationValue(Quat q) {
  const Vec3 e = RotationToEuler(q);
  Vec3 wrapped[2];
  for (int i = 0; i < 3; ++i) {
    // An angle of 350 is kept as -10 in the first form and as 350 in the second.
    wrapped[0][i] = e[i] > 180 ? e[i] - 360 : e[i];
    wrapped[1][i] = e[i];
  }
  auto exact = [&](Vec3 c) { return EulerToRotation(c) == q; };
  auto text = [](Vec3 c) {
    c += Vec3(0.0f);  // no "-0"
    return OrderedJson::array({c.x, c.y, c.z});
  };
  // The two forms of an angle differ by a full turn, which can flip the sign of the quaternion,
  // and the comparison is exact; so mixtures of both forms are tried as well. Bit i of `combo`
  // picks the form of angle i: combo 0 takes all from the first, combo 5 takes x and z from the
  // second. Fewer decimals win over the preferred form, as `digits` is the outer loop.
  for (int digits = 0; digits <= 5; ++digits) {
    const float scale = std::pow(10.0f, float(digits));
    for (int combo = 0; combo < 8; ++combo) {
      Vec3 c;
      for (int i = 0; i < 3; ++i) c[i] = std::round(wrapped[(combo >> i) & 1][i] * scale) / scale;
      if (exact(c)) return text(c);
    }
  }
  // Rotations that need more than five decimals get a last try with the unrounded angles.
  for (const Vec3& c : wrapped) {
    if (exact(c)) return text(c);
  }
  return OrderedJson::array({q.x, q.y, q.z, q.w});
}

/// Decides how each referenced object is named, then writes the scene.
class SceneTextWriter {
 public:
  // Destroyed objects are not counted, so they cannot make a path ambiguous. Two live objects with
  // the path "Yard/Crate" give a count of 2, and neither can then be named by it. Ids taken over
  // are also noted as used, so that new ones avoid them.
  SceneTextWriter(const Scene& scene, const ObjectIds* ids) : scene_(scene) {
    scene.ForEachObject([&](SceneObject& o) {
      if (o.IsDestroyed()) return;
      ++pathCount_[o.Path()];
      if (ids) {
        if (auto it = ids->find(o.Id()); it != ids->end()) {
          idOf_[&o] = it->second;
          usedIds_.insert(it->second);
        }
      }
    });
  }

  OrderedJson Write() {
    // First pass: which objects are referenced and cannot be named by their path.
    Collector collector(*this);
    scene_.ForEachObject([&](SceneObject& o) {
      if (o.IsDestroyed()) return;
      for (const auto& c : o.Components()) {
        if (c->IsDestroyed()) continue;
        // Run only for the calls to ReferenceTo that it causes; the value itself is dropped.
        for (const FieldInfo& f : c->Type().Fields()) (void)f.write(*c, collector);
      }
    });
    int next = 1;
    // Goes through targets in the order they were first referenced, not by address, so the
    // numbering does not depend on where objects lie in memory. If "ref1" is already used, the
    // first new id is "ref2".
    for (const SceneObject* target : collector.targets) {
      if (idOf_.count(target) || PathNames(*target)) continue;
      std::string id;
      do {
        id = fmt::format("ref{}", next++);
      } while (usedIds_.count(id));
      usedIds_.insert(id);
      idOf_[target] = id;
    }

    OrderedJson objects = OrderedJson::array();
    for (const auto& root : scene_.Roots()) {
      if (!root->IsDestroyed()) objects.push_back(WriteObject(*root));
    }
    OrderedJson doc = OrderedJson::object();
    doc["objects"] = std::move(objects);
    return doc;
  }

 private:
  // Ignores what Namer would write as an empty reference: destroyed objects and objects of another
  // scene. The returned "#" is a mere placeholder.
  struct Collector final : FieldWriteContext {
    explicit Collector(const SceneTextWriter& w) : writer(w) {}
    std::string ReferenceTo(const SceneObject& object) const override {
      if (writer.InScene(object) && seen.insert(&object).second) targets.push_back(&object);
      return "#";
    }
    const SceneTextWriter& writer;
    mutable std::set<const SceneObject*> seen;
    mutable std::vector<const SceneObject*> targets;  // in the order first referenced
  };

  // An id wins over a path, even where the path would do. The results look like "#ref1" or
  // "Yard/Crate".
  struct Namer final : FieldWriteContext {
    explicit Namer(const SceneTextWriter& w) : writer(w) {}
    std::string ReferenceTo(const SceneObject& object) const override {
      if (!writer.InScene(object)) return {};
      if (auto it = writer.idOf_.find(&object); it != writer.idOf_.end()) return "#" + it->second;
      return object.Path();
    }
    const SceneTextWriter& writer;
  };

  bool InScene(const SceneObject& o) const { return &o.GetScene() == &scene_ && !o.IsDestroyed(); }

  // Whether the object's path reads back as this object alone.
  bool PathNames(const SceneObject& o) const {
    // The whole chain of parents counts: one empty name, or one with a slash in it, makes the path
    // split in the wrong places.
    for (const SceneObject* at = &o; at; at = at->Parent()) {
      if (at->name.empty() || at->name.find('/') != std::string::npos) return false;
    }
    // Such a path would look like an id, which Namer also writes with a leading '#'.
    if (o.Path().front() == '#') return false;
    auto it = pathCount_.find(o.Path());
    return it != pathCount_.end() && it->second == 1;
  }

  // Fills the list once per type from a newly created component, in the order of Fields(), so that
  // entry i belongs to field i. The returned reference survives later calls, since std::map does
  // not move its entries.
  const std::vector<Json>& Defaults(const ComponentType& type) {
    auto [it, added] = defaults_.try_emplace(&type);
    if (added) {
      std::unique_ptr<Component> fresh = type.Create();
      Namer namer(*this);
      for (const FieldInfo& f : type.Fields()) it->second.push_back(f.write(*fresh, namer));
    }
    return it->second;
  }

  // Writes the object and then, recursively, its children. An untagged active object with default
  // layer, pose and scale, and no id, components or children, comes out as just its name.
  OrderedJson WriteObject(const SceneObject& o) {
    OrderedJson j = OrderedJson::object();
    NullWriteContext none;
    j["name"] = o.name;
    if (auto it = idOf_.find(&o); it != idOf_.end()) j["id"] = it->second;
    if (o.tag != kUntagged) j["tag"] = o.tag;
    if (o.layer != 0) j["layer"] = o.layer;
    if (!o.ActiveSelf()) j["active"] = false;
    const Transform& t = o.transform;
    if (t.LocalPosition() != Vec3(0)) j["position"] = FieldCodec<Vec3>::Write(t.LocalPosition(), none);
    if (t.LocalRotation() != IdentityRotation()) {
      j["rotation"] = RotationValue(t.LocalRotation());
    }
    if (t.LocalScale() != Vec3(1)) j["scale"] = FieldCodec<Vec3>::Write(t.LocalScale(), none);

    OrderedJson components = OrderedJson::array();
    Namer namer(*this);
    for (const auto& c : o.Components()) {
      if (c->IsDestroyed()) continue;
      const ComponentType& type = c->Type();
      const std::vector<Json>& defaults = Defaults(type);
      OrderedJson fields = OrderedJson::object();
      // A type with a field of its own called "enabled" has it written by the loop below instead.
      if (!c->enabled && !type.FindField("enabled")) fields["enabled"] = false;
      for (std::size_t i = 0; i < type.Fields().size(); ++i) {
        const FieldInfo& f = type.Fields()[i];
        Json value = f.write(*c, namer);
        if (value != defaults[i]) fields[f.name] = OrderedJson(value);
      }
      OrderedJson entry = OrderedJson::object();
      // The entry is written even when no field differs, as {"Type": {}}; without it the component
      // would be missing from the file.
      entry[type.Name()] = std::move(fields);
      components.push_back(std::move(entry));
    }
    if (!components.empty()) j["components"] = std::move(components);

    OrderedJson children = OrderedJson::array();
    for (const auto& child : o.Children()) {
      if (!child->IsDestroyed()) children.push_back(WriteObject(*child));
    }
    if (!children.empty()) j["children"] = std::move(children);
    return j;
  }

  // For codecs that demand a context although their values, such as a Vec3, hold no references.
  struct NullWriteContext final : FieldWriteContext {
    std::string ReferenceTo(const SceneObject&) const override { return {}; }
  };

  const Scene& scene_;
  std::unordered_map<std::string, int> pathCount_;
  std::unordered_map<const SceneObject*, std::string> idOf_;
  std::set<std::string> usedIds_;
  std::map<const ComponentType*, std::vector<Json>> defaults_;
};

}  // namespace

std::string FormatAssetJson(const OrderedJson& value) {
  std::string out;
  AppendPretty(value, 0, 0, out);
  out += '\n';
  return out;
}

std::string WriteSceneText(const Scene& scene, const ObjectIds* ids) {
  SceneTextWriter writer(scene, ids);
  return FormatAssetJson(writer.Write());
}

// The target is replaced only after the full text has been written elsewhere, so a failed write
// leaves the old file as it was.
Result<void> SaveSceneFile(const Scene& scene, const fs::path& file, const ObjectIds* ids) {
  std::string text = WriteSceneText(scene, ids);
  // "Level.json" becomes "Level.json.saving" in the same folder, which keeps the rename within one
  // file system.
  fs::path temporary = file;
  temporary += ".saving";
  {
    // Binary mode keeps line ends as "\n" on Windows too. The block closes the file before the
    // rename, which Windows may refuse for an open file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Without the flush, an error in writing the last buffered text would come after the test
    // below.
    out.flush();
    if (!out) return Error{fmt::format("{}: cannot be written", temporary.string())};
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) {
    // Reuses `ec`, as the outcome of the clean-up does not change the error returned.
    fs::remove(temporary, ec);
    return Error{fmt::format("{}: cannot be replaced", file.string())};
  }
  return Success();
}

}  // namespace ct
