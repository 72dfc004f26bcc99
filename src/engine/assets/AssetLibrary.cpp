// Reading scene and template files.
//
//   1. FileScope: what references in one file can name (paths and ids)
//   2. FileBuilder: objects, template instances and their overrides, then field values
//   3. AssetLibrary: scenes, and the template cache
//
// A file is built in two passes. The first makes every object and component (copies of
// templates included), so that the second can read field values whose references point
// anywhere in the file, even at objects further down.

#include "engine/assets/AssetLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/ObjectCopy.h"
#include "engine/assets/ReferenceCodecs.h"
#include "engine/core/JsonParse.h"
#include "engine/scene/ComponentType.h"

namespace ct {

namespace fs = std::filesystem;

namespace {

// 1. FileScope --------------------------------------------------------------------------------

/// What the references written in one file can name: its own objects, by path of names from
/// the file's top level, or by the ids the file gave them.
class FileScope final : public AssetReadContext {
 public:
  FileScope(AssetLibrary& library, std::string file) : library_(library), file_(std::move(file)) {}

  const std::string& File() const { return file_; }
  // Roots must be added before the first reference by path is resolved: the path table is built
  // once and does not pick up later ones.
  void AddRoot(SceneObject& root) { roots_.push_back(&root); }

  // An id belongs to one object per file. On a duplicate the first holder keeps it, and the error
  // names that holder's path.
  Result<void> AddId(const std::string& id, SceneObject& object) {
    auto [it, added] = ids_.emplace(id, &object);
    if (!added) {
      return Error{fmt::format("\"{}\" is already the id of {}", id, it->second->Path())};
    }
    return Success();
  }
  // Turns the table round, from the file's id to object, into object id to the file's id, for the
  // caller of a scene load.
  ObjectIds Ids() const {
    ObjectIds out;
    for (const auto& [id, object] : ids_) out.emplace(object->Id(), id);
    return out;
  }

  // A leading '#' selects the id table, so "#door" looks up "door"; anything else is a full path
  // from a top-level object, such as "Room/Door". Nothing is searched relative to the object that
  // holds the reference.
  Result<SceneObject*> ResolveObject(std::string_view reference) const override {
    if (!reference.empty() && reference.front() == '#') {
      auto it = ids_.find(std::string(reference.substr(1)));
      if (it == ids_.end()) {
        return Error{fmt::format("no object has the id \"{}\"", reference.substr(1))};
      }
      return it->second;
    }
    BuildPaths();
    std::string key(reference);
    // Has to come before the lookup in paths_, which still holds the first object found under an
    // ambiguous path and would quietly return it.
    if (ambiguous_.count(key)) {
      return Error{fmt::format(
          "\"{}\" names more than one object: give the one you mean an \"id\" and write \"#id\"",
          reference)};
    }
    auto it = paths_.find(key);
    if (it == paths_.end()) return Error{fmt::format("no object \"{}\"", reference)};
    return it->second;
  }

  Result<void> CheckTemplate(std::string_view path) const override {
    return library_.CheckTemplate(path);
  }

 private:
  // Paths are needed only when a field names one, so the table is made on first use, after
  // the first pass has made (and named) every object.
  void BuildPaths() const {
    // Walks all objects depth first with its own stack, carrying each object's path along. Later
    // renames or new objects would not show in the table, so it must not run before the first pass
    // is over.
    if (pathsBuilt_) return;
    pathsBuilt_ = true;
    std::vector<std::pair<const SceneObject*, std::string>> stack;
    // Pushed in reverse because the stack gives back the last entry first: with roots A and B, A
    // is taken first, followed by everything below it, and then B.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.emplace_back(*it, (*it)->name);
    while (!stack.empty()) {
      auto [object, path] = std::move(stack.back());
      stack.pop_back();
      // The first object in file order gets the entry, and any later one with the same path only
      // marks it ambiguous. Two siblings of one name do this, and so does a root named "A/B"
      // beside a root A with a child B.
      auto [at, added] = paths_.emplace(path, const_cast<SceneObject*>(object));
      if (!added) ambiguous_.insert(path);
      const auto& children = object->Children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        stack.emplace_back(it->get(), path + "/" + (*it)->name);
      }
    }
  }

  AssetLibrary& library_;
  std::string file_;
  std::vector<SceneObject*> roots_;
  std::unordered_map<std::string, SceneObject*> ids_;
  // The table is a cache filled from the const ResolveObject, hence mutable.
  mutable bool pathsBuilt_ = false;
  mutable std::unordered_map<std::string, SceneObject*> paths_;
  mutable std::unordered_set<std::string> ambiguous_;
};

// 2. FileBuilder ------------------------------------------------------------------------------

template <std::size_t N>
bool OneOf(std::string_view key, const std::array<std::string_view, N>& keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Keys of an object written out in full. "template" is not among them, since its presence sends
// the entry to BuildInstance instead.
constexpr std::array<std::string_view, 10> kObjectKeys = {
    "name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components",
    "children"};
// Keys of a template instance. "components" and "children" are left out on purpose: they get a
// message of their own that points to "overrides".
constexpr std::array<std::string_view, 10> kInstanceKeys = {
    "template", "name", "id", "tag", "layer", "active", "position", "rotation", "scale",
    "overrides"};
// What an override may change on an object of a copied template, besides component fields.
constexpr std::array<std::string_view, 8> kOverrideKeys = {
    "name", "id", "tag", "layer", "active", "position", "rotation", "scale"};

/// Where an entry of an object list is, for messages: "A/B: children entry 2". Spelt out only
/// when a message needs it, since an object's path costs as much as the object is deep.
struct EntryPlace {
  /// The object that holds the list (null for the file's top list), or the object itself when
  /// `list` is empty.
  const SceneObject* object = nullptr;
  /// "objects" or "children"; empty when `object` (or `fixed`) is the place itself.
  std::string_view list;
  // Counted from 0, so the third child is reported as entry 2.
  std::size_t index = 0;
  /// A place given in words ("the template's object").
  std::string_view fixed;

  // A place in words wins, then the object itself, then the list. With no list and no words,
  // `object` must be set, as it is followed without a check.
  std::string Describe() const {
    if (!fixed.empty()) return std::string(fixed);
    if (list.empty()) return object->Path();
    if (!object) return fmt::format("{} entry {}", list, index);
    return fmt::format("{}: {} entry {}", object->Path(), list, index);
  }
};

/// Builds the objects of one file into a scene that is not live.
class FileBuilder {
 public:
  FileBuilder(AssetLibrary& library, Scene& scene, FileScope& scope)
      : library_(library), scene_(scene), scope_(scope) {}

  /// First pass for one entry of an object list. `where` names the entry until it has a name.
  Result<SceneObject*> BuildObject(const Json& j, SceneObject* parent, const EntryPlace& where) {
    if (!j.is_object()) return Fail(where, fmt::format("expected an object, got {}", JsonKindName(j)));
    // The mere presence of the key decides; BuildInstance checks whether its value is a usable
    // path.
    if (j.contains("template")) return BuildInstance(j, parent, where);
    return BuildPlain(j, parent, where);
  }

  /// Second pass: every field value of every component the first pass made.
  Result<void> ReadFields() {
    // Runs in the order the first pass queued the components. It must wait until all entries of
    // the file are built, because the values may refer to any of them.
    for (const Pending& p : pending_) {
      const ComponentType& type = p.component->Type();
      for (const auto& [key, value] : p.fields->items()) {
        // Names were checked in the first pass.
        const FieldInfo* field = type.FindField(key);
        // QueueFields lets just one name through that is not a field, "enabled", so this can only
        // be the component's own switch. A type that declares a field of that name gets the field
        // instead.
        if (!field) {
          if (!value.is_boolean()) {
            return FailAt(p.component->Object(), fmt::format("{}.enabled: expected a bool, got {}",
                                                             type.Name(), JsonKindName(value)));
          }
          p.component->enabled = value.get<bool>();
          continue;
        }
        if (auto r = field->read(*p.component, value, scope_); !r) {
          return FailAt(p.component->Object(),
                        fmt::format("{}.{}: {}", type.Name(), key, r.Message()));
        }
      }
    }
    return Success();
  }

 private:
  // Neither pointer is owned. The component belongs to the scene and the values to the parsed
  // document, so both must stay in place until ReadFields is done.
  struct Pending {
    Component* component;
    const Json* fields;
  };

  // Field names are checked at once, so that errors come in the order of the file as far as
  // they can; values wait for the second pass.
  Result<void> QueueFields(SceneObject& o, Component& c, const Json& fields) {
    const ComponentType& type = c.Type();
    for (const auto& [key, value] : fields.items()) {
      if (!type.FindField(key) && key != "enabled") {
        return FailAt(o, fmt::format("{}: unknown field \"{}\"", type.Name(), key));
      }
    }
    // Keeps the address of the JSON values, not a copy, so callers must pass a reference into the
    // document rather than a temporary.
    pending_.push_back({&c, &fields});
    return Success();
  }

  Error Fail(std::string_view where, std::string_view what) const {
    return Error{fmt::format("{}: {}: {}", scope_.File(), where, what)};
  }
  Error Fail(const EntryPlace& where, std::string_view what) const {
    return Fail(where.Describe(), what);
  }
  Error FailAt(const SceneObject& object, std::string_view what) const {
    return Fail(object.Path(), what);
  }

  // Takes the whole object rather than the value, so that a missing name is reported here too. The
  // place comes from the caller because the object may not exist yet.
  Result<std::string> ReadName(const Json& j, const EntryPlace& where) {
    auto it = j.find("name");
    if (it == j.end()) return Fail(where, "missing \"name\"");
    if (!it->is_string()) return Fail(where, fmt::format("name: expected a string, got {}", JsonKindName(*it)));
    if (it->get_ref<const std::string&>().empty()) return Fail(where, "name: must not be empty");
    return it->get<std::string>();
  }

  // Sets one of the keys an object and an override share (not "name"). `active` receives the
  // active flag instead of the object when given, for copies held off until they are done.
  Result<void> ApplyObjectKey(SceneObject& o, std::string_view key, const Json& value,
                              bool* active) {
    auto fail = [&](const std::string& what) {
      return FailAt(o, fmt::format("{}: {}", key, what));
    };
    if (key == "id") {
      if (!value.is_string()) return fail(fmt::format("expected a string, got {}", JsonKindName(value)));
      const std::string& id = value.get_ref<const std::string&>();
      if (id.empty()) return fail("must not be empty");
      if (id.front() == '#') return fail("write the id without '#'; references add it");
      if (auto r = scope_.AddId(id, o); !r) return fail(r.Message());
    } else if (key == "tag") {
      if (auto r = FieldCodec<std::string>::Read(value, o.tag, scope_); !r) return fail(r.Message());
    } else if (key == "layer") {
      int layer = 0;
      if (auto r = FieldCodec<int>::Read(value, layer, scope_); !r) return fail(r.Message());
      if (layer < 0 || layer > 31) return fail(fmt::format("{} is outside 0..31", layer));
      o.layer = layer;
    } else if (key == "active") {
      bool on = true;
      if (auto r = FieldCodec<bool>::Read(value, on, scope_); !r) return fail(r.Message());
      // The root of a template copy passes a place for the flag, and BuildInstance sets it last;
      // plain objects and objects inside a copy are switched at once.
      if (active) {
        *active = on;
      } else {
        o.SetActive(on);
      }
    } else if (key == "position" || key == "scale") {
      Vec3 v{};
      if (auto r = FieldCodec<Vec3>::Read(value, v, scope_); !r) return fail(r.Message());
      if (key == "scale") {
        // Checked before the transform is touched, so a scale out of range is never stored.
        // Positions have no such range.
        if (auto r = kScaleRange.Check(v); !r) return fail(r.Message());
      }
      if (key == "position") {
        o.transform.SetLocalPosition(v);
      } else {
        o.transform.SetLocalScale(v);
      }
    } else if (key == "rotation") {
      Quat q = IdentityRotation();
      if (auto r = FieldCodec<Quat>::Read(value, q, scope_); !r) return fail(r.Message());
      o.transform.SetLocalRotation(q);
    }
    return Success();
  }

  // Creates the object as soon as its name is known, so that every later error can give its path.
  // A failure leaves the half-built object in the scene; the loaders then drop the whole scene.
  Result<SceneObject*> BuildPlain(const Json& j, SceneObject* parent, const EntryPlace& where) {
    Result<std::string> name = ReadName(j, where);
    if (!name) return name.GetError();
    SceneObject& o = scene_.CreateObject(std::move(name.Value()), parent);
    for (const auto& [key, value] : j.items()) {
      if (!OneOf(key, kObjectKeys)) return FailAt(o, fmt::format("unknown key \"{}\"", key));
      // The name is already used, and the two lists are handled below, so components are made
      // before children whatever order the keys come in.
      if (key == "name" || key == "components" || key == "children") continue;
      if (auto r = ApplyObjectKey(o, key, value, nullptr); !r) return r.GetError();
    }
    if (auto it = j.find("components"); it != j.end()) {
      if (auto r = BuildComponents(o, *it); !r) return r.GetError();
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        return FailAt(o, fmt::format("children: expected a list, got {}", JsonKindName(*it)));
      }
      for (std::size_t i = 0; i < it->size(); ++i) {
        // Recurses through BuildObject, so a child may itself be a template instance.
        auto child =
            BuildObject((*it)[i], &o, EntryPlace{.object = &o, .list = "children", .index = i});
        if (!child) return child.GetError();
      }
    }
    return &o;
  }

  Result<void> BuildComponents(SceneObject& o, const Json& list) {
    if (!list.is_array()) {
      return FailAt(o, fmt::format("components: expected a list, got {}", JsonKindName(list)));
    }
    // One list for all entries of this object, starting empty, so nothing in it carries over from
    // one object to the next.
    std::vector<const Component*> claimed;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      // Exactly one key per entry, as in {"Health": {"currentHealth": 5}}: the key is the type and
      // its value the fields. With more keys it would be unclear which one names the type, and
      // begin() below needs at least one.
      if (!entry.is_object() || entry.size() != 1) {
        return FailAt(o, fmt::format(
                             "components entry {}: expected {{\"Type\": {{fields}}}}, got {}", i,
                             entry.is_object() ? fmt::format("an object with {} keys", entry.size())
                                               : std::string(JsonKindName(entry))));
      }
      const std::string& typeName = entry.begin().key();
      const Json& fields = entry.begin().value();
      const ComponentType* type = ComponentRegistry::Global().Find(typeName);
      if (!type) return FailAt(o, fmt::format("unknown component type \"{}\"", typeName));
      if (!fields.is_object()) {
        return FailAt(o, fmt::format("{}: expected an object of field values, got {}", typeName,
                                     JsonKindName(fields)));
      }
      Component& c = AddListedComponent(o, *type, claimed);
      if (auto r = QueueFields(o, c, fields); !r) return r;
    }
    return Success();
  }

  // Makes a copy of a template's prototype and changes it: the entry's own keys first, then the
  // overrides, and the active flag at the very end. The template is loaded on demand, which may
  // load further templates inside it.
  Result<SceneObject*> BuildInstance(const Json& j, SceneObject* parent, const EntryPlace& where) {
    const Json& path = j.at("template");
    std::string at;
    // Works out a readable place before there is an object to ask: a child named "Door" under
    // "Level" is "Level/Door". Without a usable name, the position in the list has to do.
    if (auto it = j.find("name"); it != j.end() && it->is_string()) {
      at = parent ? parent->Path() + "/" + it->get<std::string>() : it->get<std::string>();
    } else {
      at = where.Describe();
    }
    if (!path.is_string() || path.get_ref<const std::string&>().empty()) {
      return Fail(at, fmt::format("template: expected a template path, got {}",
                                  path.is_string() ? "an empty string" : JsonKindName(path)));
    }
    // The file and place go along as the user of the template, so that an error inside the
    // template also tells who asked for it.
    Result<const Template*> loaded = library_.LoadTemplate(
        path.get_ref<const std::string&>(), fmt::format("{}: {}", scope_.File(), at));
    if (!loaded) return loaded.GetError();
    const SceneObject& prototype = loaded.Value()->Root();

    // The prototype's name holds unless the entry gives one. A given name is checked before the
    // copy is made, so a bad one costs no copying.
    std::string name = prototype.name;
    if (j.contains("name")) {
      Result<std::string> given = ReadName(j, EntryPlace{.fixed = at});
      if (!given) return given.GetError();
      name = std::move(given.Value());
    }
    // Copies into the scene being built; the cached prototype stays unchanged and serves the next
    // instance.
    Result<SceneObject*> copied = CopyObjectTree(prototype, scene_, parent);
    if (!copied) return Fail(at, copied.Message());
    SceneObject& root = *copied.Value();
    root.name = std::move(name);
    // Three sources in rising order of strength: the prototype's flag, the entry's "active", and
    // "active" in the override for "". The last one written wins.
    bool active = prototype.ActiveSelf();
    for (const auto& [key, value] : j.items()) {
      if (!OneOf(key, kInstanceKeys)) {
        if (key == "components" || key == "children") {
          return FailAt(root, fmt::format("unknown key \"{}\": a template instance changes its "
                                          "objects through \"overrides\"",
                                          key));
        }
        return FailAt(root, fmt::format("unknown key \"{}\"", key));
      }
      if (key == "template" || key == "name" || key == "overrides") continue;
      if (auto r = ApplyObjectKey(root, key, value, &active); !r) return r.GetError();
    }
    if (auto it = j.find("overrides"); it != j.end()) {
      if (auto r = ApplyOverrides(root, *it, active); !r) return r.GetError();
    }
    // Set once everything else about the root is in place, using the flag gathered above.
    root.SetActive(active);
    return &root;
  }

  // "overrides": {"": {...}, "Sparkle": {...}}: keys are paths of names below the instance
  // (as the template names them; "" is the instance itself), values change object keys and
  // component fields.
  Result<void> ApplyOverrides(SceneObject& root, const Json& overrides, bool& rootActive) {
    if (!overrides.is_object()) {
      return FailAt(root, fmt::format("overrides: expected an object of paths, got {}",
                                      JsonKindName(overrides)));
    }
    // Find every target first: an override may rename an object another one names.
    std::vector<std::pair<SceneObject*, const Json*>> targets;
    // Paths are looked up while the template's names still stand. If one override renames "Lid" to
    // "Cover", another for "Lid/Hinge" still finds its object. The root's own name plays no part,
    // as the paths start below it.
    for (const auto& [path, changes] : overrides.items()) {
      SceneObject* target = &root;
      if (!path.empty()) {
        Transform* found = root.transform.Find(path);
        if (!found) {
          return FailAt(root, fmt::format("overrides: no object \"{}\" in the template", path));
        }
        target = &found->Object();
      }
      if (!changes.is_object()) {
        return FailAt(root, fmt::format("overrides \"{}\": expected an object, got {}", path,
                                        JsonKindName(changes)));
      }
      targets.emplace_back(target, &changes);
    }
    for (auto [target, changes] : targets) {
      for (const auto& [key, value] : changes->items()) {
        if (key == "name") {
          // Passes the whole set of changes because ReadName looks up "name" itself.
          Result<std::string> name = ReadName(*changes, EntryPlace{.object = target});
          if (!name) return name.GetError();
          target->name = std::move(name.Value());
        } else if (OneOf(key, kOverrideKeys)) {
          // Only the root's active flag is held back; for other targets the null pointer makes it
          // take effect at once.
          if (auto r = ApplyObjectKey(*target, key, value, target == &root ? &rootActive : nullptr);
              !r) {
            return r.GetError();
          }
        } else if (auto r = OverrideComponent(*target, key, value); !r) {
          return r.GetError();
        }
      }
    }
    return Success();
  }

  Result<void> OverrideComponent(SceneObject& target, const std::string& typeName,
                                 const Json& fields) {
    // Whatever is neither "name" nor an object key is taken for a component type, so a misspelt
    // key ends up here, and the message mentions both readings.
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (!type) {
      return FailAt(target, fmt::format("unknown key or component type \"{}\"", typeName));
    }
    Component* component = nullptr;
    for (const auto& c : target.Components()) {
      // Types are compared by address, and the first match wins: of two components of one type on
      // an object, the second cannot be overridden.
      if (&c->Type() == type) {
        component = c.get();
        break;
      }
    }
    if (!component) return FailAt(target, fmt::format("{}: the object has none to override", typeName));
    if (!fields.is_object()) {
      return FailAt(target, fmt::format("{}: expected an object of field values, got {}", typeName,
                                        JsonKindName(fields)));
    }
    // The copy already holds the template's values, so the second pass replaces only the fields
    // named here. References in them are resolved in the file that holds the instance, not in the
    // template's.
    return QueueFields(target, *component, fields);
  }

  AssetLibrary& library_;
  Scene& scene_;
  FileScope& scope_;
  std::vector<Pending> pending_;
};

}  // namespace

// 3. AssetLibrary -----------------------------------------------------------------------------

AssetLibrary::AssetLibrary(fs::path assetsRoot)
    : root_(std::move(assetsRoot)), workshop_(std::make_unique<Engine>()) {}

AssetLibrary::~AssetLibrary() {
  // The prototypes' scenes refer to the workshop engine: they go first.
  aliases_.clear();
  // Goes after aliases_, whose entries are plain pointers to the templates owned here.
  templates_.clear();
  workshop_.reset();
}

// Finds and reads the file, then leaves the building to LoadSceneText. Messages use the name as
// the caller gave it, not the resolved path.
Result<LoadedScene> AssetLibrary::LoadScene(Engine& engine, std::string_view file,
                                            std::string sceneName, int buildIndex) {
  Result<fs::path> resolved = ResolveAssetPath(root_, file);
  if (!resolved) return Error{fmt::format("scene file {}", resolved.Message())};
  Result<std::string> text = ReadTextFile(resolved.Value(), file);
  if (!text) return text.GetError();
  return LoadSceneText(engine, text.Value(), file, std::move(sceneName), buildIndex);
}

// Builds a scene from text; `file` serves only to name the source in messages. The caller gets
// either a complete scene or an error, never a partly built one. A document without "objects"
// gives an empty scene.
Result<LoadedScene> AssetLibrary::LoadSceneText(Engine& engine, std::string_view text,
                                                std::string_view file, std::string sceneName,
                                                int buildIndex) {
  Result<Json> parsed = ParseJson(text, file);
  if (!parsed) return parsed.GetError();
  const Json& doc = parsed.Value();
  try {
    if (!doc.is_object()) {
      return Error{fmt::format("{}: expected an object with \"objects\", got {}", file,
                               JsonKindName(doc))};
    }
    for (const auto& [key, value] : doc.items()) {
      if (key != "objects") return Error{fmt::format("{}: unknown key \"{}\"", file, key)};
    }
    // Held here until success, so every early return below destroys it with all objects made so
    // far.
    auto scene = std::make_unique<Scene>(engine, std::move(sceneName), buildIndex);
    FileScope scope(*this, std::string(file));
    FileBuilder builder(*this, *scene, scope);
    if (auto it = doc.find("objects"); it != doc.end()) {
      if (!it->is_array()) {
        return Error{fmt::format("{}: objects: expected a list, got {}", file, JsonKindName(*it))};
      }
      for (std::size_t i = 0; i < it->size(); ++i) {
        auto made =
            builder.BuildObject((*it)[i], nullptr, EntryPlace{.list = "objects", .index = i});
        if (!made) return made.GetError();
        scope.AddRoot(*made.Value());
      }
    }
    // Must follow the loop: only now are all objects made and all roots known to the scope, which
    // references by path rely on.
    if (auto r = builder.ReadFields(); !r) return r.GetError();
    // Moving the scene's pointer leaves its objects where they are, so Ids can still reach them
    // afterwards.
    return LoadedScene{std::move(scene), scope.Ids()};
  } catch (const Json::exception& e) {
    // The builder checks every kind before reading a value; this is a last guard.
    return Error{fmt::format("{}: {}", file, e.what())};
  }
}

Result<const Template*> AssetLibrary::LoadTemplate(std::string_view path, std::string_view usedBy) {
  Result<const Template*> loaded = LoadTemplateFile(path, usedBy);
  // The load has already taken itself off loading_, so this use is credited to the template that
  // asked for it. Failed loads are not recorded.
  if (loaded) NoteUse(loaded.Value()->Path());
  return loaded;
}

void AssetLibrary::NoteUse(const std::string& key) {
  // Records an edge from the innermost template being loaded to the one it uses. With A loading B,
  // loading_ is {A, B}, and a use of C counts for B. Uses by a scene itself are not recorded,
  // since nothing is loading then.
  if (!loading_.empty()) uses_[loading_.back()].insert(key);
}

// Searches the recorded uses for templates that lead back to themselves. If A uses B and B uses A,
// the search from A goes to B, meets A again and reports "A -> B -> A". It covers only templates
// loaded since the last ForgetTemplates.
std::vector<std::string> AssetLibrary::SelfCopyingTemplates() const {
  std::vector<std::string> found;
  std::set<std::string> inALoop;
  for (const auto& [start, firstUses] : uses_) {
    // A loop already reported is not reported again from each of its other members.
    if (inALoop.count(start)) continue;
    // Depth first from `start`, keeping the way taken, until it comes back to `start`.
    std::vector<std::string> way{start};
    // Runs in step with `way`: each entry lists what is still to be tried from the template at the
    // same position. Both must be pushed and popped together.
    std::vector<std::vector<std::string>> toVisit{{firstUses.begin(), firstUses.end()}};
    std::set<std::string> seen{start};
    while (!toVisit.empty()) {
      if (toVisit.back().empty()) {
        toVisit.pop_back();
        way.pop_back();
        continue;
      }
      std::string next = std::move(toVisit.back().back());
      toVisit.back().pop_back();
      // Compared before the check of `seen`, which contains `start` from the outset and would
      // otherwise hide the way back.
      if (next == start) {
        std::string chain;
        for (const std::string& t : way) chain += t + " -> ";
        found.push_back(fmt::format(
            "{}: the template can make copies of itself without end ({}{}): a field that "
            "copies a template must not lead back to the template it is in",
            start, chain, start));
        inALoop.insert(way.begin(), way.end());
        break;
      }
      // Visiting each template once keeps the search finite when it enters a loop that does not
      // contain `start`. If A uses B and B uses itself, the search from A skips the second B; the
      // one starting at B reports it.
      if (!seen.insert(next).second) continue;
      const auto uses = uses_.find(next);
      way.push_back(next);
      // A template that uses no other has no entry in uses_, so it gets an empty list and is left
      // again in the next round.
      toVisit.push_back(uses == uses_.end()
                            ? std::vector<std::string>{}
                            : std::vector<std::string>(uses->second.begin(), uses->second.end()));
    }
  }
  return found;
}

// Tries the cheap answers first: the key, then a spelling seen before, and only then the file
// system. The returned pointer belongs to the cache and holds until ForgetTemplates or the
// library's end.
Result<const Template*> AssetLibrary::LoadTemplateFile(std::string_view path,
                                                       std::string_view usedBy) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
  if (auto it = aliases_.find(path); it != aliases_.end()) return it->second;
  const std::string at = usedBy.empty() ? std::string() : std::string(usedBy) + ": ";
  const std::string usedBySuffix =
      usedBy.empty() ? std::string() : fmt::format(" (used by {})", usedBy);

  Result<fs::path> resolved = ResolveAssetPath(root_, path);
  if (!resolved) return Error{fmt::format("{}template {}", at, resolved.Message())};
  // The cache goes by this name, so different spellings of one file share one template; each other
  // spelling becomes an alias.
  const std::string key = AssetRelativeName(root_, resolved.Value());
  if (auto it = templates_.find(key); it != templates_.end()) {
    aliases_.emplace(std::string(path), it->second.get());
    return it->second.get();
  }
  // Only templates still being built are in loading_, so finding the key there means the file
  // contains itself, directly or through others. If A contains B and B contains A, the chain reads
  // "A -> B -> A". Without this check the loading would recurse without end.
  if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
    std::string chain;
    for (const std::string& t : loading_) chain += t + " -> ";
    return Error{fmt::format("{}template \"{}\" contains itself ({}{})", at, path, chain, key)};
  }
  std::error_code ec;
  // With the error code this call does not throw; a file that cannot be examined is reported as
  // not found.
  if (!fs::is_regular_file(resolved.Value(), ec)) {
    return Error{fmt::format("{}template \"{}\" not found", at, path)};
  }
  // Messages name the file as it was named, even when a link leads elsewhere: that is the
  // name the person reading them wrote.
  const std::string shown = fs::path(std::string(path)).lexically_normal().generic_string();
  Result<std::string> text = ReadTextFile(resolved.Value(), shown);
  if (!text) return Error{text.Message() + usedBySuffix};
  Result<Json> parsed = ParseJson(text.Value(), shown);
  if (!parsed) return Error{parsed.Message() + usedBySuffix};
  const Json& doc = parsed.Value();

  loading_.push_back(key);
  // Takes the entry off on every way out, including the early returns and exceptions below. An
  // entry left behind would make the next load of this template look like a loop.
  struct PopLoading {
    std::vector<std::string>& list;
    ~PopLoading() { list.pop_back(); }
  } pop{loading_};
  try {
    // Prototypes live in scenes of the workshop engine, apart from the engine whose scene asked
    // for them.
    auto scene = std::make_unique<Scene>(*workshop_, key);
    FileScope scope(*this, shown);
    FileBuilder builder(*this, *scene, scope);
    Result<SceneObject*> root =
        builder.BuildObject(doc, nullptr, EntryPlace{.fixed = "the template's object"});
    if (!root) return Error{root.Message() + usedBySuffix};
    scope.AddRoot(*root.Value());
    if (auto r = builder.ReadFields(); !r) return Error{r.Message() + usedBySuffix};
    auto made = std::unique_ptr<Template>(new Template(key, std::move(scene), *root.Value()));
    const Template* t = made.get();
    // Stored only after the fields were read, so a failed template is not cached and the next
    // request reads the file again. The map owns the template through a pointer, so `t` stays good
    // as more are added.
    templates_.emplace(key, std::move(made));
    if (key != path) aliases_.emplace(std::string(path), t);
    return t;
  } catch (const Json::exception& e) {
    return Error{fmt::format("{}: {}{}", shown, e.what(), usedBySuffix)};
  }
}

// Checks a template that a field merely names. Unlike LoadTemplate, it accepts one that is still
// being loaded: naming a template creates no copy yet, so a reference back to it is no endless
// nesting.
Result<void> AssetLibrary::CheckTemplate(std::string_view path, std::string_view usedBy) {
  if (auto it = templates_.find(path); it != templates_.end()) {
    NoteUse(it->second->Path());
    return Success();
  }
  if (auto it = aliases_.find(path); it != aliases_.end()) {
    NoteUse(it->second->Path());
    return Success();
  }
  Result<fs::path> resolved = ResolveAssetPath(root_, path);
  if (!resolved) return Error{resolved.Message()};
  const std::string key = AssetRelativeName(root_, resolved.Value());
  if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
    // Records the use even though the template is unfinished; SelfCopyingTemplates needs this edge
    // to find the loop later.
    NoteUse(key);
    return Success();
  }
  // Loads the template now, so that a broken one is reported at the field that names it.
  // LoadTemplate notes the use, so it is not noted again here.
  Result<const Template*> loaded = LoadTemplate(path, usedBy);
  if (!loaded) return loaded.GetError();
  return Success();
}

// Ends the life of every template handed out so far, so no caller may keep a pointer across this
// call. The uses go too and are gathered anew as templates are loaded again.
void AssetLibrary::ForgetTemplates() {
  aliases_.clear();
  templates_.clear();
  uses_.clear();
}

}  // namespace ct
