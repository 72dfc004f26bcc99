/*
 * Answers name lookups within a component type and across the registered types. A miss gives null;
 * a hit gives a pointer into the type's own tables or to the registered type, which the caller
 * doesn't own.
 */
#include "engine/scene/ComponentType.h"

#include <cassert>

namespace ct {

std::vector<const ComponentType*> ComponentType::RequiredTypes() const {
  std::vector<const ComponentType*> out;
  // The list holds functions, so a companion's type is built here if nothing asked for it before,
  // not while the requiring class is being described.
  for (auto get : required_) out.push_back(&get());
  return out;
}

const FieldInfo* ComponentType::FindField(std::string_view name) const {
  for (const FieldInfo& f : fields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view name) const {
  for (const OperationInfo& o : operations_) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(const ComponentType& type) {
  assert(!type.Name().empty() && "A component type needs a name: call t.Name(...) in Describe");
  // emplace keeps an existing entry, so adding the same type again changes nothing.
  auto [it, inserted] = byName_.emplace(type.Name(), &type);
  assert((inserted || it->second == &type) && "Two component types share one name");
  (void)it;
  (void)inserted;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, type] : byName_) out.push_back(name);
  return out;
}

}  // namespace ct
