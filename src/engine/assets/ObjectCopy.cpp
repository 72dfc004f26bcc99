/*
 * Copies an object tree in two passes. CopyStructure first makes the objects and components and
 * notes which copy belongs to which original; CopyObjectTree then writes each field to Json and
 * reads it back into the counterpart. The passes cannot be merged, because a field may refer to an
 * object further on in the tree. References cross between the two contexts as indices into one
 * shared CopyMap.
 */
#include "engine/assets/ObjectCopy.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/FieldCodec.h"

namespace ct {

namespace {

// References travel through the field tables as text. Inside a copy they never reach a file,
// so they name objects by position in these two lists, behind a prefix no file reference has.
constexpr char kInside = '\x01';
// The prefix is followed by a decimal index: kInside and "3" mean copies[3], kOutside and "0" mean
// outside[0].
constexpr char kOutside = '\x02';

// originals and copies grow together, so the index found for an original also selects its copy.
// outside is filled during writing, through a const reference, and is therefore mutable.
struct CopyMap {
  std::vector<const SceneObject*> originals;  // depth first, the root first
  std::vector<SceneObject*> copies;           // same order
  std::unordered_map<const SceneObject*, std::size_t> indexOf;
  mutable std::vector<SceneObject*> outside;
};

// Outside references are not merged: two fields that name the same outside object get two entries
// with the same pointer.
class CopyWriteContext final : public FieldWriteContext {
 public:
  explicit CopyWriteContext(const CopyMap& map) : map_(map) {}
  std::string ReferenceTo(const SceneObject& object) const override {
    if (auto it = map_.indexOf.find(&object); it != map_.indexOf.end()) {
      return kInside + std::to_string(it->second);
    }
    map_.outside.push_back(const_cast<SceneObject*>(&object));
    return kOutside + std::to_string(map_.outside.size() - 1);
  }

 private:
  const CopyMap& map_;
};

class CopyReadContext final : public FieldReadContext {
 public:
  explicit CopyReadContext(const CopyMap& map) : map_(map) {}
  // The digits must fill the whole rest of the text and the index must lie within its list;
  // anything else is an error. With 20 copies, kInside and "12" gives copies[12], while "12a" or
  // "20" is refused.
  Result<SceneObject*> ResolveObject(std::string_view reference) const override {
    std::size_t index = 0;
    if (reference.size() > 1) {
      const char* first = reference.data() + 1;
      const char* last = reference.data() + reference.size();
      auto [end, ec] = std::from_chars(first, last, index);
      if (ec == std::errc{} && end == last) {
        if (reference[0] == kInside && index < map_.copies.size()) return map_.copies[index];
        if (reference[0] == kOutside && index < map_.outside.size()) return map_.outside[index];
      }
    }
    return Error{fmt::format("reference \"{}\" cannot be copied", reference)};
  }

 private:
  const CopyMap& map_;
};

// Notes the object before going down to its children, which keeps the copy's root at index 0; the
// test against map.copies.front() below depends on that.
void CopyStructure(const SceneObject& original, SceneObject& copy, CopyMap& map,
                   std::vector<std::pair<const Component*, Component*>>& pairs) {
  map.indexOf.emplace(&original, map.originals.size());
  map.originals.push_back(&original);
  map.copies.push_back(&copy);
  copy.tag = original.tag;
  copy.layer = original.layer;
  copy.transform.SetLocalPosition(original.transform.LocalPosition());
  copy.transform.SetLocalRotation(original.transform.LocalRotation());
  copy.transform.SetLocalScale(original.transform.LocalScale());
  std::vector<const Component*> claimed;
  for (const auto& c : original.Components()) {
    if (c->IsDestroyed()) continue;
    Component& made = AddListedComponent(copy, c->Type(), claimed);
    made.enabled = c->enabled;
    pairs.emplace_back(c.get(), &made);
  }
  for (const auto& child : original.Children()) {
    // A copy placed under its own original must not copy itself.
    if (child->IsDestroyed() || child.get() == map.copies.front()) continue;
    SceneObject& childCopy = copy.GetScene().CreateObject(child->name, &copy);
    // The child's own flag can be set at once, since the copy's root above it is still off.
    childCopy.SetActive(child->ActiveSelf());
    CopyStructure(*child, childCopy, map, pairs);
  }
}

}  // namespace

// If adding A brought B along, a later entry B takes that component, and a second entry B adds
// another. Types are compared by address, so a related type does not count.
Component& AddListedComponent(SceneObject& object, const ComponentType& type,
                              std::vector<const Component*>& claimed) {
  for (const auto& c : object.Components()) {
    if (&c->Type() == &type && std::find(claimed.begin(), claimed.end(), c.get()) == claimed.end()) {
      claimed.push_back(c.get());
      return *c;
    }
  }
  Component& made = object.AddComponent(type);
  claimed.push_back(&made);
  return made;
}

Result<SceneObject*> CopyObjectTree(const SceneObject& original, Scene& scene,
                                    SceneObject* parent) {
  SceneObject& root = scene.CreateObject(original.name, parent);
  // Held off until the caller is done, so nothing is created half set up.
  root.SetActive(false);
  CopyMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  CopyStructure(original, root, map, pairs);

  CopyWriteContext writeContext(map);
  CopyReadContext readContext(map);
  // All copies exist by now, so a reference resolves wherever its target stands in the tree. The
  // first field that fails ends the copy, and destroying the root takes the partial tree with it.
  for (auto [from, to] : pairs) {
    for (const FieldInfo& field : from->Type().Fields()) {
      Json value = field.write(*from, writeContext);
      if (auto r = field.read(*to, value, readContext); !r) {
        scene.Destroy(root);
        return Error{fmt::format("{}: {}.{}: {}", from->Object().Path(), from->Type().Name(),
                                 field.name, r.Message())};
      }
    }
  }
  return &root;
}

}  // namespace ct
